// How long an analysis of 5,000 items over the shipped ingredient database takes: every item one
// food line of the database in one of the common measures, with the records already cached (as
// after the first analysis of a run) and read from the files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/ingredients.h"
#include "engine/nutrition.h"

namespace {

using kb::engine::Ingredients;

bool LoadShippedDatabase() {
  static const bool loaded = [] {
    Ingredients().SetFolder(KB_DATA_DIR);
    return Ingredients().LoadIngredientFiles();
  }();
  return loaded;
}

void AddItems(kb::engine::TNutrition& nutrition, int items) {
  static const char* const measures[] = {"c", "tbsp", "g", "oz", "each", "lb", "tsp", "large", "ml", ""};
  const int foods = Ingredients().Count();
  for (int item = 0; item < items; ++item) {
    const std::string& name = Ingredients().Entry(1 + (item * 7919) % foods).name;
    nutrition.AddIngredientLine(name, 0, static_cast<uint8_t>(item % 4), 1, 0.5 + item % 5, measures[item % 10]);
  }
}

void BM_Analyse5000Items(benchmark::State& state, bool cached) {
  if (!LoadShippedDatabase()) {
    state.SkipWithError("the shipped ingredient database could not be read");
    return;
  }
  kb::engine::TNutrition nutrition(kb::engine::kMaxNutritionItems, true, "Shopping List");
  AddItems(nutrition, kb::engine::kMaxNutritionItems);
  nutrition.Calculate(0);
  for (auto _ : state) {
    if (!cached) {
      state.PauseTiming();
      Ingredients().FreeIngredientCache(0);
      state.ResumeTiming();
    }
    nutrition.Calculate(0);
    benchmark::DoNotOptimize(nutrition.Sums);
  }
  state.SetItemsProcessed(state.iterations() * kb::engine::kMaxNutritionItems);
}
BENCHMARK_CAPTURE(BM_Analyse5000Items, cached, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Analyse5000Items, from_files, false)->Unit(benchmark::kMillisecond);

}  // namespace
