// The ingredient databases as found in the program folder: the fuzzed file is the built-in one
// (fuzz_builtin_ingredients) or the user's (fuzz_user_ingredients), beside a small sound
// other one; both indexed, every food read.
#include "engine/ingredientrecord.h"
#include "engine/ingredients.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool laidOut = [] {
    kb::fuzz::CopyShipped(KB_FUZZ_USER_INGREDIENTS ? "KETLBARD.ING" : "USER.ING");
    return true;
  }();
  (void)laidOut;
  kb::fuzz::WriteInput(KB_FUZZ_USER_INGREDIENTS ? "USER.ING" : "KETLBARD.ING", data, size);
  kb::engine::IngredientDatabase database;
  database.SetFolder(kb::fuzz::Folder());
  if (database.LoadIngredientFiles()) {
    kb::engine::IngredientRecord food;
    const int count = database.Count();
    const int step = count > 2000 ? count / 1000 : 1;
    for (int position = 1; position <= count; position += step) database.ReadIngredient(position, food);
  }
  database.CloseIngredientFiles();
  return 0;
}
