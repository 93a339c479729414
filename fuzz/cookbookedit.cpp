// The edit path over a cookbook from a disk: recipes loaded, changed and stored back, then the
// file opened again and read whole.
#include "engine/cookbook.h"
#include "engine/recipe.h"
#include "fuzz/fuzzsupport.h"

namespace {

// Bounds the saves made for one input; reading back in ReadWhole has no such limit.
constexpr int kEditedRecipes = 8;

void ReadWhole(const std::string& path) {
  kb::engine::TCookbook book(true);
  // A file that no longer opens after the edits ends the run quietly instead of trapping.
  if (book.Open(path, false) != kb::engine::kStateValid) return;
  book.ReadCategories();
  for (int position = 1; position <= book.RecipeCount(); ++position) {
    kb::engine::Recipe record;
    book.LoadRecipe(record, 0, position, true);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = kb::fuzz::WriteInput("EDIT.KWB", data, size).string();
  {
    // The inner scope destroys this book before ReadWhole opens the same path with a book of its
    // own.
    kb::engine::TCookbook book;
    if (book.Open(path, false) != kb::engine::kStateValid) return 0;
    book.ReadCategories();
    for (int position = 1; position <= book.RecipeCount() && position <= kEditedRecipes; ++position) {
      kb::engine::Recipe record;
      if (book.LoadRecipe(record, 0, position, true) != kb::engine::kRecipeOk) continue;
      // SaveRecipe gets the number held in the index entry, not the position; the new recipe below
      // passes 0.
      int number = static_cast<int>(book.Entry(position).recipeNumber);
      // Even positions get a longer title as well as longer directions, odd ones only longer
      // directions.
      record.title += position % 2 == 0 ? " again" : "";
      record.directions += "\r\nStir.";
      book.SaveRecipe(record, number, false);
    }
    kb::engine::Recipe fresh;
    fresh.title = "A new recipe";
    fresh.directions = "Mix.";
    int number = 0;
    book.SaveRecipe(fresh, number, false);
    if (book.RecipeCount() > 1) book.DeleteRecipe(0, 1, false);
  }
  ReadWhole(path);
  return 0;
}
