/*
 * Answers the importer's calls from one shared FakeLibrary, which a test fills beforehand and can
 * read afterwards for the calls made. Initialize has to come first, then TranslateRecipe makes one
 * recipe current, and the detail getters answer for that recipe alone. GetRecipeName needs neither
 * step. Short texts go out as Pascal strings, directions and notes as zero-ended buffers with a
 * length.
 */
#include "faketranslator.h"

#include <algorithm>
#include <cstring>

namespace kb::frontends::testing {
namespace {

// Byte 0 holds the length, so 255 characters is the most that fits: a text of 300 is cut to its
// first 255. No zero follows the text, and the buffer needs up to 256 bytes.
void PutPascal(StringPtr buffer, const std::string& text) {
  if (buffer == nullptr) return;
  const size_t length = std::min<size_t>(text.size(), 255);
  buffer[0] = static_cast<unsigned char>(length);
  std::memcpy(buffer + 1, text.data(), length);
}

// Recipes are numbered from 1, and id 0 means recipe 1 as well.
int Number(RecipeID id) { return id == 0 ? 1 : id; }

// Gives null unless the id is the recipe translated last: after TranslateRecipe(2), id 2 finds
// recipes[1], while ids 0 and 1 find nothing. The pointer goes into the recipes vector and holds
// until that vector changes.
const FakeRecipe* Current(RecipeID id) {
  FakeLibrary& fake = Fake();
  if (!fake.initialised || fake.current == 0 || Number(id) != fake.current) return nullptr;
  return &fake.recipes[static_cast<size_t>(fake.current - 1)];
}

Boolean Initialize(ProgressProcPtr) {
  Fake().initialised = true;
  ++Fake().initializeCalls;
  return 1;
}

// Clearing current makes the getters fail until the next translation. The recipes and counters
// stay, so a test can still read them.
void Free() {
  Fake().initialised = false;
  Fake().current = 0;
  ++Fake().freeCalls;
}

OSErr FindRecipes(const char* path, uint16_t* count) {
  ++Fake().findCalls;
  Fake().scannedPath = path == nullptr ? "" : path;
  *count = Fake().initialised ? static_cast<uint16_t>(Fake().recipes.size()) : 0;
  return 0;
}

// The number is logged before the range check, so failed requests show in translated too. A
// failure also drops the current recipe, which keeps the getters from answering with the one
// before.
OSErr TranslateRecipe(RecipeID id) {
  FakeLibrary& fake = Fake();
  fake.translated.push_back(Number(id));
  if (Number(id) > static_cast<int>(fake.recipes.size())) {
    fake.current = 0;
    return kErrorNoSuchRecipe;
  }
  fake.current = Number(id);
  return 0;
}

// Looks the recipe up by number and not through Current, so names can be listed before anything is
// translated.
Boolean GetRecipeName(RecipeID id, StringPtr name) {
  PutPascal(name, "");
  const FakeLibrary& fake = Fake();
  if (Number(id) > static_cast<int>(fake.recipes.size())) return 0;
  PutPascal(name, fake.recipes[static_cast<size_t>(Number(id) - 1)].name);
  return 1;
}

Boolean Text(RecipeID id, StringPtr buffer, std::string FakeRecipe::*field) {
  PutPascal(buffer, "");
  const FakeRecipe* recipe = Current(id);
  if (recipe == nullptr) return 0;
  PutPascal(buffer, recipe->*field);
  return 1;
}

Boolean GetByLine(RecipeID id, StringPtr byLine) {
  // Throws just when the recipe is current; otherwise the call fails the ordinary way through
  // Text.
  if (const FakeRecipe* recipe = Current(id); recipe != nullptr && recipe->failingByLine)
    throw std::runtime_error("by-line");
  return Text(id, byLine, &FakeRecipe::byLine);
}

// k counts from 0, and the first k past the end returns 0, so a caller can count up until the call
// fails.
Boolean GetCategory(RecipeID id, uint16_t k, StringPtr category) {
  PutPascal(category, "");
  const FakeRecipe* recipe = Current(id);
  if (recipe == nullptr || k >= recipe->categories.size()) return 0;
  PutPascal(category, recipe->categories[k]);
  return 1;
}

Boolean GetServingSize(RecipeID id, ServingCount* servings) {
  *servings = 0;
  const FakeRecipe* recipe = Current(id);
  if (recipe == nullptr) return 0;
  *servings = recipe->servings;
  return 1;
}

Boolean GetIngredient(RecipeID id, uint16_t k, StringPtr amount, StringPtr measure, StringPtr name,
                      StringPtr preparation, NutritionLink* link) {
  *link = 0;
  // Cleared before the checks, so a failed call leaves nothing of the previous ingredient in the
  // buffers.
  for (StringPtr buffer : {amount, measure, name, preparation}) PutPascal(buffer, "");
  const FakeRecipe* recipe = Current(id);
  if (recipe == nullptr || k >= recipe->ingredients.size()) return 0;
  const FakeIngredient& line = recipe->ingredients[k];
  PutPascal(amount, line.amount);
  PutPascal(measure, line.measure);
  PutPascal(name, line.name);
  PutPascal(preparation, line.preparation);
  *link = line.link;
  return 1;
}

Boolean GetPrepTime(RecipeID id, PrepTime* minutes) {
  *minutes = 0;
  const FakeRecipe* recipe = Current(id);
  if (recipe == nullptr) return 0;
  *minutes = recipe->minutes;
  return 1;
}

Boolean GetServingIdeas(RecipeID id, StringPtr ideas) { return Text(id, ideas, &FakeRecipe::ideas); }
Boolean GetSuggestedWine(RecipeID id, StringPtr wine) { return Text(id, wine, &FakeRecipe::wine); }

Boolean LongText(RecipeID id, char* buffer, BufferLength* length, BufferLength max, std::string FakeRecipe::*field) {
  const FakeRecipe* recipe = Current(id);
  if (recipe == nullptr) return 0;
  const std::string& text = recipe->*field;
  // One byte is kept for the closing zero, so max must be at least 1. With max 10, a text of 50
  // gives 9 characters and a length of 9: the length tells what was delivered, not how long the
  // text is.
  const size_t delivered = std::min<size_t>(text.size(), max - 1u);
  std::memcpy(buffer, text.data(), delivered);
  buffer[delivered] = '\0';
  *length = static_cast<BufferLength>(delivered);
  return 1;
}

// When the recipe is not current the length becomes 0 but the buffer keeps what it held.
Boolean GetDirections(RecipeID id, char* buffer, BufferLength* length, BufferLength max) {
  if (Current(id) == nullptr) *length = 0;
  return LongText(id, buffer, length, max, &FakeRecipe::directions);
}

// The reverse of GetDirections: on failure the buffer is emptied and the length keeps its old
// value.
Boolean GetNotes(RecipeID id, char* buffer, BufferLength* length, BufferLength max) {
  if (Current(id) == nullptr) buffer[0] = '\0';
  return LongText(id, buffer, length, max, &FakeRecipe::notes);
}

// The return value tells whether a status was delivered; the recipe's own error is in *status.
Boolean GetImportStatus(RecipeID id, OSErr* status) {
  *status = 0;
  const FakeRecipe* recipe = Current(id);
  if (recipe == nullptr) return 0;
  *status = recipe->status;
  return 1;
}

}  // namespace

FakeLibrary& Fake() {
  static FakeLibrary fake;
  return fake;
}

const ImportTranslator& FakeTranslator() {
  // Filled by position, so the order must follow the members of ImportTranslator. GetServingIdeas
  // and GetSuggestedWine have the same signature, as do GetDirections and GetNotes, and the
  // compiler would accept them swapped.
  static const ImportTranslator fake{
      Initialize,      Free,           FindRecipes,      TranslateRecipe, GetRecipeName,
      GetByLine,       GetCategory,    GetServingSize,   GetIngredient,   GetPrepTime,
      GetServingIdeas, GetSuggestedWine, GetDirections,  GetNotes,        GetImportStatus,
  };
  return fake;
}

}  // namespace kb::frontends::testing
