// How fast the recipe search tests a big cookbook: 15,000 recipes with four ingredient lines
// each, stored compressed (so they fit the block area), every 50th with carrots. Targets (Release): by an ingredient word under 1 s, by title
// alone (decided from the index) under 100 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/cookbook.h"
#include "shell/searchrules.h"

namespace {

using namespace kb::engine;
namespace fs = std::filesystem;

constexpr int kRecipes = 15000;

Recipe BenchRecipe(int i) {
  Recipe record = EmptyRecipe();
  // 7919 shares no factor with 15,000, so the products modulo kRecipes run through 0 to 14,999
  // once each: every title is distinct, but they come out of order. Recipe 1 gets 107919, and
  // recipe 2 gets 100838 (15,838 less 15,000).
  record.title = "Recipe " + std::to_string(100000 + (i * 7919) % kRecipes);
  record.info.author = "Bench Kitchen";
  record.info.servings = 4;
  record.info.preparationTime = static_cast<uint16_t>(i % 180);
  record.info.measureSystem = 2;
  record.directions = "Mix, simmer for thirty minutes and season before serving.";
  const char* names[] = {"Flour", "Butter", "Onion", "Celery"};
  for (size_t line = 0; line < 4; ++line) {
    record.lines[line].name = names[line];
    record.lines[line].amount = 1.5;
    record.lines[line].measure = "cups";
  }
  // Replaces the celery in recipes 0, 50, 100 and so on, 300 of the 15,000; the carrot searches
  // expect exactly this count.
  if (i % 50 == 0) record.lines[3].name = "Carrots, sliced";
  record.info.lineCount = 4;
  return record;
}

// The one cookbook that the search benchmarks share. It is built on the first call of Get, which
// Search makes before its timed loop, so the cost of filling it stays out of the results.
class BigCookbook {
 public:
  static BigCookbook& Get() {
    static BigCookbook book;
    return book;
  }
  TCookbook& book() { return book_; }

 private:
  BigCookbook() {
    folder_ = fs::temp_directory_path() / ("kbsearch-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    const std::string path = (folder_ / "BIG.KWB").string();
    {
      // This writing object lives in a block of its own, so it is destroyed before book_ opens the
      // same path.
      TCookbook book;
      if (book.CreateFile(path, "Big Bench Cookbook") != kCreateOk) std::abort();
      book.condenseRecipes = true;
      for (int i = 0; i < kRecipes; ++i) {
        Recipe record = BenchRecipe(i);
        int number = 0;
        if (book.SaveRecipe(record, number, true) != kRecipeOk) std::abort();
      }
      // The range is taken from RecipeCount after the loop, so it spans every recipe just stored.
      book.WriteIndex(1, book.RecipeCount());
      book.WriteHeader();
    }
    if (book_.Open(path, false) != kStateValid) std::abort();
  }
  ~BigCookbook() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    fs::remove_all(folder_, error);
  }
  fs::path folder_;
  TCookbook book_;
};

void Search(benchmark::State& state, const std::vector<std::string>& lines, int expected) {
  TCookbook& book = BigCookbook::Get().book();
  for (auto _ : state) {
    // Made anew in each iteration, so reading the criteria is part of the measured time and no
    // matcher state carries over from one pass to the next.
    kb::shell::RecipeMatcher matcher(kb::shell::ReadCriteria(lines), true);
    int found = 0;
    for (int i = 1; i <= book.RecipeCount(); ++i) found += matcher.RecipeMatches(book, i) ? 1 : 0;
    // A wrong count fails the benchmark, so a search that is fast because it misses recipes can't
    // pass as a good result.
    if (found != expected) state.SkipWithError("unexpected matches");
    benchmark::DoNotOptimize(found);
  }
  state.counters["recipes"] = book.RecipeCount();
}

void BM_SearchByIngredientWord(benchmark::State& state) {
  Search(state, {"Ingredients\tinclude any of these:\tcarrot"}, kRecipes / 50);
}
BENCHMARK(BM_SearchByIngredientWord)->Unit(benchmark::kMillisecond);

void BM_SearchEveryTextByWord(benchmark::State& state) {
  // Carrots occur only in the ingredient names, so searching every text finds the same 300
  // recipes.
  Search(state, {"RECIPE\tcontains any of these:\tcarrot"}, kRecipes / 50);
}
BENCHMARK(BM_SearchEveryTextByWord)->Unit(benchmark::kMillisecond);

void BM_SearchByTitle(benchmark::State& state) {
  // Titles run from Recipe 100000 to Recipe 114999, so this prefix fits 107700 to 107799, which is
  // 100 recipes.
  Search(state, {"Recipe Name\tstarts with\tRecipe 1077"}, 100);
}
BENCHMARK(BM_SearchByTitle)->Unit(benchmark::kMillisecond);

}  // namespace
