// A recipe file from another program through the translator's exported functions: its recipes
// found, each translated, every getter asked.
#include <array>

#include "fuzz/fuzzsupport.h"
#include "translator/impkwx.h"

namespace {

// Caps both the recipes asked about in one file and the categories asked for in one recipe.
constexpr uint16_t kMaxAsked = 64;

void AskEveryGetter(RecipeID id) {
  // The short-text getters are passed no buffer length, so 256 bytes is the room each one has
  // here.
  std::array<unsigned char, 256> text{}, amount{}, measure{}, name{}, preparation{};
  IMGETRECIPENAME(id, text.data());
  IMGETBYLINE(id, text.data());
  for (uint16_t category = 1; category <= kMaxAsked && IMGETCATEGORY(id, category, text.data()); ++category) {
  }
  ServingCount servings = 0;
  IMGETSERVINGSIZE(id, &servings);
  NutritionLink link = 0;
  // Lines count from 1; the first zero result ends the loop, and 1000 ends it when none comes.
  for (uint16_t line = 1;
       line <= 1000 && IMGETINGREDIENT(id, line, amount.data(), measure.data(), name.data(), preparation.data(), &link);
       ++line) {
  }
  PrepTime minutes = 0;
  IMGETPREPTIME(id, &minutes);
  IMGETSERVINGIDEAS(id, text.data());
  IMGETSUGGESTEDWINE(id, text.data());
  // Static, so that 64 KB stays off the stack; directions and notes fill it in turn.
  static std::array<char, 65536> long_text;
  BufferLength length = 0;
  IMGETDIRECTIONS(id, long_text.data(), &length, static_cast<BufferLength>(long_text.size()));
  IMGETNOTES(id, long_text.data(), &length, static_cast<BufferLength>(long_text.size()));
  IMGETNUTRITIONINFO(id, text.data());
  OSErr status = 0;
  IMGETIMPORTSTATUS(id, &status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = kb::fuzz::WriteInput("FUZZ.TXT", data, size);
  if (!IMINITIALIZE(nullptr)) return 0;
  uint16_t count = 0;
  IMFINDRECIPES(path.c_str(), &count);
  // The cap also ends the loop when count is 65535, where a uint16_t id would wrap to 0 and never
  // exceed it.
  for (uint16_t id = 1; id <= count && id <= kMaxAsked; ++id)
    if (IMTRANSLATERECIPE(id) == 0) AskEveryGetter(id);
  IMFREE();
  // The same bytes as a bare ingredient list.
  IMTRANSLATEINGREDIENTS(reinterpret_cast<const char*>(data), static_cast<BufferLength>(size));
  // The getters are asked under id 1 whatever the ingredient translation returned.
  AskEveryGetter(1);
  IMFREE();
  return 0;
}
