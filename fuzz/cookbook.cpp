// A cookbook file as it comes from a disk: opened, its index and categories read, every recipe
// loaded with its picture.
#include "engine/cookbook.h"
#include "engine/recipe.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = kb::fuzz::WriteInput("FUZZ.KWB", data, size);
  kb::engine::TCookbook book(true);
  if (book.Open(path.string(), true) != kb::engine::kStateValid) return 0;
  book.ReadCategories();
  book.CountCategoryRecipes();
  for (int position = 1; position <= book.RecipeCount(); ++position) {
    kb::engine::Recipe record;
    book.LoadRecipe(record, 0, position, true);
  }
  return 0;
}
