// How fast the cookbook engine works on a big cookbook: 15,000 recipes (120 of the 128 index
// chunks), every second one stored compressed. Targets on the development machine: open under
// 30 ms, loading one recipe by title under 50 us, storing one recipe under 1 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "engine/cookbook.h"
#include "platform/testing/recordingsinks.h"

namespace {

using namespace kb::engine;
namespace fs = std::filesystem;

constexpr int kRecipes = 15000;

// 7919 shares no factor with 15000, so each i from 0 to 14999 gives a different title, in
// scattered order: 100000, 107919, 100838 and so on. Starting at 100000 keeps the numbers at six
// digits, so that text order and number order agree.
std::string TitleOf(int i) { return "Recipe " + std::to_string(100000 + (i * 7919) % kRecipes); }

// Small enough that 15,000 of them fit the block area (32768 blocks of 256 bytes).
Recipe BenchRecipe(const std::string& title) {
  // The block area leaves 2.18 blocks, about 559 bytes, for each recipe on average, so longer
  // texts here may call for a smaller kRecipes.
  Recipe record = EmptyRecipe();
  record.title = title;
  record.info.author = "Bench Kitchen";
  record.info.servings = 4;
  record.info.measureSystem = 2;
  record.notes = "Keeps well.";
  record.directions = "Mix, bake for thirty minutes and cool on a rack before serving.";
  record.lines[0].name = "Flour";
  record.lines[0].amount = 2;
  record.lines[0].measure = "cups";
  return record;
}

class BigCookbook {
 public:
  // Builds the book on the first call and shares it between the benchmarks; its folder goes when
  // the program ends. Callers fetch it before their timed loop, so that the build is not measured.
  static BigCookbook& Get() {
    static BigCookbook book;
    return book;
  }
  const std::string& path() const { return path_; }
  const fs::path& folder() const { return folder_; }

 private:
  BigCookbook() {
    folder_ = fs::temp_directory_path() / ("kbbench-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    path_ = (folder_ / "BIG.KWB").string();
    TCookbook book;
    if (book.CreateFile(path_, "Big Bench Cookbook") != kCreateOk) std::abort();
    for (int i = 0; i < kRecipes; ++i) {
      book.condenseRecipes = i % 2 == 1;
      Recipe record = BenchRecipe(TitleOf(i));
      int number = 0;
      if (book.SaveRecipe(record, number, true) != kRecipeOk) std::abort();
    }
    // The saves above pass true as their last argument, unlike those in the benchmarks; the index
    // and the header follow once, after the last recipe.
    book.WriteIndex(1, book.RecipeCount());
    book.WriteHeader();
  }
  ~BigCookbook() {
    // The error_code form reports a failure without throwing, which a destructor must not do.
    std::error_code error;
    fs::remove_all(folder_, error);
  }
  fs::path folder_;
  std::string path_;
};

void BM_OpenCookbook(benchmark::State& state) {
  const std::string& path = BigCookbook::Get().path();
  for (auto _ : state) {
    TCookbook book;
    if (book.Open(path, false) != kStateValid) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(book.RecipeCount());
  }
  state.counters["recipes"] = kRecipes;
}
BENCHMARK(BM_OpenCookbook)->Unit(benchmark::kMillisecond);

void BM_LoadRecipeByTitle(benchmark::State& state) {
  TCookbook book;
  book.Open(BigCookbook::Get().path(), false);
  // A fixed seed gives the same sequence of titles in each run, so results can be compared.
  std::mt19937 random(1);
  for (auto _ : state) {
    const std::string title = TitleOf(static_cast<int>(random() % kRecipes));
    int number = 0;
    int position = 0;
    Recipe record;
    // FindRecipe turns the title into a position, which LoadRecipe takes with 0 as the number;
    // BM_SaveRecipe loads the other way round, by number.
    if (!book.FindRecipe(title, -1, number, position) || book.LoadRecipe(record, 0, position, false) != kRecipeOk)
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(record.lines.data());
  }
}
BENCHMARK(BM_LoadRecipeByTitle)->Unit(benchmark::kMicrosecond);

void BM_SaveRecipe(benchmark::State& state) {
  TCookbook book;
  book.Open(BigCookbook::Get().path(), false);
  book.condenseRecipes = state.range(0) != 0;
  int number = kRecipes / 2;
  Recipe record;
  book.LoadRecipe(record, number, 0, false);
  int round = 0;
  for (auto _ : state) {
    // Runs through 1 to 12, so that each save stores something different from the one before.
    record.info.servings = static_cast<uint16_t>(1 + round++ % 12);
    if (book.SaveRecipe(record, number, false) != kRecipeOk) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveRecipe)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg 0 deletes the recipe with the last number (nothing to renumber), arg 1 the one numbered 1
// (every other entry moves down a place and is written again).
void BM_DeleteRecipe(benchmark::State& state) {
  kb::platform::testing::RecordingMessageSink quiet;
  TCookbook book;
  book.Open(BigCookbook::Get().path(), false);
  const bool first = state.range(0) != 0;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Adding is kept out of the timing. Each pass adds one recipe and deletes one, so the size of
    // the book holds steady, and the counter keeps apart the titles of added recipes that stay
    // behind with arg 1.
    Recipe record = BenchRecipe("Added " + std::to_string(round++));
    int number = 0;
    book.SaveRecipe(record, number, false);
    state.ResumeTiming();
    if (book.DeleteRecipe(first ? 1 : number, 0, false) != kRecipeOk) state.SkipWithError("delete failed");
  }
}
BENCHMARK(BM_DeleteRecipe)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CopyCookbook(benchmark::State& state) {
  kb::platform::testing::RecordingMessageSink quiet;
  const fs::path& folder = BigCookbook::Get().folder();
  TCookbook book;
  book.Open(BigCookbook::Get().path(), false);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Two names in turn: a pass removes the copy from two passes back, never the one just written,
    // and at most two copies exist at once.
    const std::string target = (folder / ("COPY" + std::to_string(round++ % 2) + ".KWB")).string();
    fs::remove(target);
    state.ResumeTiming();
    if (!book.SaveAs(target, "Copy")) state.SkipWithError("copy failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(book.FileName())));
}
BENCHMARK(BM_CopyCookbook)->Unit(benchmark::kMillisecond);

}  // namespace
