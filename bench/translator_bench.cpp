// How fast the translator finds and translates the recipes of a large Meal-Master file,
// generated into a temporary file when the benchmark starts: 10,000 recipes in about 20 MB
// (the scan stops at the index limit of 8,000 with kErrorMaxRecipesRead, so a translation run
// translates the 8,000 indexed), and 8,000 longer recipes in about 20 MB (the whole file is
// scanned), and 5,000 recipes of ordinary size in about 5.9 MB (target: finding, translating
// and reading every recipe under 60 ms). A translation run calls every getter of every
// recipe, as the import does.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/mealmasterfile.h"
#include "translator/impkwx.h"

namespace {

using bench::MealMasterFile;

void FindRecipes(benchmark::State& state, const MealMasterFile& file, uint16_t expectedCount,
                 OSErr expectedResult) {
  uint16_t count = 0;
  OSErr result = 0;
  for (auto _ : state) {
    IMINITIALIZE(nullptr);
    benchmark::DoNotOptimize(result = IMFINDRECIPES(file.path().c_str(), &count));
    IMFREE();
  }
  if (count != expectedCount || result != expectedResult) state.SkipWithError("unexpected scan result");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
  state.counters["recipes"] = count;
  state.counters["MB"] = static_cast<double>(file.size()) / 1e6;
}

void BM_FindRecipesMealMaster10000(benchmark::State& state) {
  static const MealMasterFile file(10000, 12);
  FindRecipes(state, file, 8000, kErrorMaxRecipesRead);
}
BENCHMARK(BM_FindRecipesMealMaster10000)->Unit(benchmark::kMillisecond);

void BM_FindRecipesMealMasterWholeFile(benchmark::State& state) {
  static const MealMasterFile file(8000, 19);
  FindRecipes(state, file, 8000, 0);
}
BENCHMARK(BM_FindRecipesMealMasterWholeFile)->Unit(benchmark::kMillisecond);

// Every per-recipe getter once, every category and ingredient line until FALSE.
void ReadEveryField(RecipeID id) {
  unsigned char text[256], amount[256], measure[256], name[256], preparation[256];
  static char buffer[16384];
  BufferLength length = 0;
  ServingCount servings = 0;
  PrepTime minutes = 0;
  NutritionLink link = 0;
  OSErr status = 0;
  IMGETRECIPENAME(id, text);
  IMGETBYLINE(id, text);
  for (uint16_t k = 0; IMGETCATEGORY(id, k, text); ++k) {}
  IMGETSERVINGSIZE(id, &servings);
  IMGETPREPTIME(id, &minutes);
  IMGETSERVINGIDEAS(id, text);
  IMGETSUGGESTEDWINE(id, text);
  IMGETNOTES(id, buffer, &length, sizeof buffer);
  IMGETDIRECTIONS(id, buffer, &length, sizeof buffer);
  for (uint16_t k = 0; IMGETINGREDIENT(id, k, amount, measure, name, preparation, &link); ++k) {}
  IMGETNUTRITIONINFO(id, text);
  IMGETIMPORTSTATUS(id, &status);
  benchmark::DoNotOptimize(status);
}

// What an import asks of the translator: one scan, then every indexed recipe translated and
// read.
void FindAndTranslate(benchmark::State& state, const MealMasterFile& file, uint16_t expectedCount) {
  uint16_t count = 0;
  int failures = 0;
  for (auto _ : state) {
    IMINITIALIZE(nullptr);
    IMFINDRECIPES(file.path().c_str(), &count);
    for (RecipeID id = 1; id <= count; ++id) {
      if (IMTRANSLATERECIPE(id) != 0) ++failures;
      ReadEveryField(id);
    }
    IMFREE();
  }
  if (count != expectedCount || failures != 0) state.SkipWithError("unexpected translation result");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
  state.counters["recipes"] = count;
  state.counters["MB"] = static_cast<double>(file.size()) / 1e6;
}

void BM_TranslateMealMaster10000(benchmark::State& state) {
  static const MealMasterFile file(10000, 12);
  FindAndTranslate(state, file, 8000);
}
BENCHMARK(BM_TranslateMealMaster10000)->Unit(benchmark::kMillisecond);

// 5,000 recipes of ordinary size, about 5.9 MB.
void BM_TranslateMealMaster5000(benchmark::State& state) {
  static const MealMasterFile file(5000, 0);
  FindAndTranslate(state, file, 5000);
}
BENCHMARK(BM_TranslateMealMaster5000)->Unit(benchmark::kMillisecond);

}  // namespace
