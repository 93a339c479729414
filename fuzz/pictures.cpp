// A picture file beside a sound cookbook: every recipe loaded with its picture from it.
#include "engine/cookbook.h"
#include "engine/recipe.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool laidOut = [] {
    kb::fuzz::CopyShipped("KETLBARD.KWB");
    return true;
  }();
  (void)laidOut;
  kb::fuzz::WriteInput("KETLBARD.KWR", data, size);
  kb::engine::TCookbook book(true);
  if (book.Open((kb::fuzz::Folder() / "KETLBARD.KWB").string(), true) != kb::engine::kStateValid) return 0;
  for (int position = 1; position <= book.RecipeCount(); ++position) {
    kb::engine::Recipe record;
    book.LoadRecipe(record, 0, position, true);
  }
  return 0;
}
