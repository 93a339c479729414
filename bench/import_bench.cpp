// How fast a whole import runs: the 5,000 recipes of a 5.9 MB Meal-Master file found,
// translated, stored as new recipes of a new cookbook and put in their categories, as the
// Import command does once the recipes are chosen (here all of them, without the selection
// dialog; no progress pop-up is installed). Target: under 0.5 s. Runs on Qt's offscreen
// platform unless another is asked for (the results window is a widget).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/mealmasterfile.h"
#include "engine/cookbook.h"
#include "frontends/imperror.h"
#include "frontends/importer.h"

namespace {

namespace fs = std::filesystem;

void BM_ImportMealMaster5000(benchmark::State& state) {
  static const bench::MealMasterFile file(5000, 0);
  const fs::path folder = fs::temp_directory_path() / ("kbbench-import-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string cookbookPath = (folder / "IMPORT.KWB").string();
  kb::frontends::TImporter importer;
  importer.chooseRecipes = [](const std::vector<std::string>& names) -> std::optional<std::vector<bool>> {
    return std::vector<bool>(names.size(), true);
  };
  int stored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code error;
    fs::remove(cookbookPath, error);
    fs::remove((folder / "IMPORT.KWR").string(), error);
    kb::engine::TCookbook book;
    if (book.CreateFile(cookbookPath, "Import Bench") != kb::engine::kCreateOk) {
      state.SkipWithError("cookbook not created");
      break;
    }
    // Stored compressed, as the preference to condense recipes asks: 5,000 recipes of 28
    // lines fill the block area of a cookbook at about 2,900 when stored plain.
    book.condenseRecipes = true;
    state.ResumeTiming();
    importer.ImportRecipes(file.path(), book);
    stored = book.RecipeCount();
  }
  kb::frontends::DestroyImportResults();
  std::error_code error;
  fs::remove_all(folder, error);
  if (stored != 5000) state.SkipWithError(("not every recipe was stored: " + std::to_string(stored)).c_str());
  state.counters["recipes"] = stored;
  state.counters["MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_ImportMealMaster5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
