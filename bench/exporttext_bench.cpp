// How long writing 1,000 recipes as export text takes: into a memory block sized by a counting
// pass (as the mail form does), and to an export file (as Export Recipe(s) does).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/cookbook.h"
#include "engine/exporttext.h"
#include "engine/recipe.h"

namespace {

using kb::engine::Recipe;

constexpr int kRecipes = 1000;

// Makes recipes of nearly equal size: 12 ingredient lines with amounts from 0.25 to 3, and
// directions of 1225 characters, which are 39 copies of a 31-character sentence (the first length
// past 1200) and an ending of 16.
std::vector<Recipe> SampleRecipes() {
  std::vector<Recipe> recipes;
  for (int n = 0; n < kRecipes; ++n) {
    Recipe recipe = kb::engine::EmptyRecipe();
    recipe.title = "Recipe number " + std::to_string(n);
    recipe.categoryIds = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0};
    recipe.info.author = "Test Kitchen";
    recipe.info.servings = 4;
    recipe.info.preparationTime = 75;
    recipe.info.wine = "Riesling";
    for (int i = 0; i < 12; ++i) {
      kb::engine::IngredientLine& line = recipe.lines[static_cast<size_t>(i)];
      line.amount = 0.25 * (i + 1);
      line.measure = "tbsp";
      line.name = "Ingredient " + std::to_string(i);
      line.preparation = "chopped";
      line.foodLink = static_cast<int16_t>(100 + i);
    }
    // The count is kept apart from the entries of `lines`, so it must follow any change to the
    // loop above.
    recipe.info.lineCount = 12;
    while (recipe.directions.size() < 1200) recipe.directions += "Stir the pot slowly and taste. ";
    recipe.directions += "\r\nServe at once.";
    recipe.notes = "Keeps for two days in the refrigerator; warm it gently before serving.";
    recipes.push_back(std::move(recipe));
  }
  return recipes;
}

// One book for the whole run, filled on the first call by the initializer of `filled`; later calls
// inside the timed loops only return it. Slots 1 to 3 match the category ids in the sample
// recipes.
kb::engine::TCookbook& Categories() {
  static kb::engine::TCookbook book{true};
  static const bool filled = [] {
    book.categories[1] = {"Desserts", 1, 0, 0};
    book.categories[2] = {"Quick And Easy", 2, 0, 0};
    book.categories[3] = {"Vegetarian", 3, 0, 0};
    book.header.SetCategoryCount(3);
    return true;
  }();
  (void)filled;
  return book;
}

void BM_Export1000RecipesToMemory(benchmark::State& state) {
  std::vector<Recipe> recipes = SampleRecipes();
  std::string block;
  for (auto _ : state) {
    int64_t size = 0;
    // Neither a file nor a block is given, so this pass only adds up `size`. The second pass must
    // use the same recipes and options, or the block would not have the right length.
    for (Recipe& recipe : recipes) kb::engine::WriteRecipeText(recipe, &Categories(), false, nullptr, nullptr, size);
    block.resize(static_cast<size_t>(size));
    // Taken after the resize, which may move the characters and leave older pointers dangling.
    kb::engine::TextBlock memory{block.data(), block.data() + block.size()};
    int64_t written = 0;
    for (Recipe& recipe : recipes) kb::engine::WriteRecipeText(recipe, &Categories(), false, nullptr, &memory, written);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecipes);
}
BENCHMARK(BM_Export1000RecipesToMemory)->Unit(benchmark::kMillisecond);

void BM_Export1000RecipesToFile(benchmark::State& state) {
  std::vector<Recipe> recipes = SampleRecipes();
  const std::string path = (std::filesystem::temp_directory_path() / "kb_exporttext_bench.kwx").string();
  for (auto _ : state) {
    // Mode wb empties the file for each pass and keeps CR LF as written on platforms that
    // translate line ends. Opening and closing are part of the measured time.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      state.SkipWithError("cannot create the export file");
      break;
    }
    int64_t written = 0;
    for (Recipe& recipe : recipes) kb::engine::WriteRecipeText(recipe, &Categories(), true, file, nullptr, written, path);
    std::fclose(file);
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * kRecipes);
}
BENCHMARK(BM_Export1000RecipesToFile)->Unit(benchmark::kMillisecond);

}  // namespace
