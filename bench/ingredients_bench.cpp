// The ingredient database's start-up path (open both shipped files and build the name index)
// and a search by name.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ingredients.h"

namespace {

namespace fs = std::filesystem;

// A program folder holding copies of the shipped ingredient files.
const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path path = fs::temp_directory_path() / "kb_ingredients_bench";
    fs::create_directories(path);
    for (const char* name : {"KETLBARD.ING", "USER.ING"})
      fs::copy_file(fs::path(KB_DATA_DIR) / name, path / name, fs::copy_options::overwrite_existing);
    return path;
  }();
  return folder;
}

void BM_LoadIngredientFiles(benchmark::State& state) {
  for (auto _ : state) {
    kb::engine::IngredientDatabase db;
    db.SetFolder(Folder());
    if (!db.LoadIngredientFiles()) state.SkipWithError("cannot read the ingredient files");
    benchmark::DoNotOptimize(db.Count());
  }
}
BENCHMARK(BM_LoadIngredientFiles)->Unit(benchmark::kMillisecond);

void BM_FindIngredient(benchmark::State& state) {
  kb::engine::IngredientDatabase db;
  db.SetFolder(Folder());
  if (!db.LoadIngredientFiles()) {
    state.SkipWithError("cannot read the ingredient files");
    return;
  }
  // Every tenth food, in lower case, as a recipe line would name it.
  std::vector<std::string> keys;
  for (int p = 1; p <= db.Count(); p += 10) {
    std::string key = db.Entry(p).name;
    for (char& c : key) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    keys.push_back(key);
  }
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(db.FindIngredient(keys[next]));
    next = (next + 1) % keys.size();
  }
}
BENCHMARK(BM_FindIngredient)->Unit(benchmark::kNanosecond);

}  // namespace
