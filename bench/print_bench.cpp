// How fast the print engine lays out and records a long job, and how fast one recorded page
// is drawn again (the preview draws pages as the user steps through them).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "printing/printsettings.h"
#include "printing/testing/fakecanvas.h"
#include "printing/xprinter.h"

namespace {

using kb::printing::TXPrinter;
using kb::printing::testing::FakeCanvas;
using kb::printing::testing::FakePrinter;

constexpr int kPages = 500;

// A program folder of its own for the page-record file, a printer of fixed widths and print
// settings of round numbers.
struct Bench {
  Bench() {
    folder = std::filesystem::temp_directory_path() / ("kb_print_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    setenv("KETLBARD_HOME", folder.c_str(), 1);
    kb::printing::PrintSettings s;
    s.fontName = "Arial";
    s.fontSize = 10;
    s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 1.0;
    s.paperType = 1;
    kb::printing::StorePrintSettings(s);
  }
  ~Bench() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
  FakePrinter printer;
};

// A recorded job of kPages pages: a centred title, page numbers and body lines.
void LayOut(TXPrinter& job) {
  job.SetPageNumbers(true);
  const std::string body = "2 cups flour, sifted with the baking powder and a pinch of salt";
  for (int page = 1; page <= kPages; ++page) {
    if (page > 1) job.NewPage();
    job.PrintCentred("Recipe number " + std::to_string(page), 1);
    while (job.LinesLeft() >= 2) job.PrintLine(0, body, 1);
  }
}

void BM_LayOutAndRecord500Pages(benchmark::State& state) {
  Bench bench;
  for (auto _ : state) {
    TXPrinter job(nullptr, "Bench", nullptr, false, true);
    LayOut(job);
    benchmark::DoNotOptimize(job.PageCount);
  }
}
BENCHMARK(BM_LayOutAndRecord500Pages)->Unit(benchmark::kMillisecond);

void BM_ReplayRecordedPage(benchmark::State& state) {
  Bench bench;
  auto job = std::make_unique<TXPrinter>(nullptr, "Bench", nullptr, false, true);
  LayOut(*job);
  FakeCanvas box;
  box.dpiX = box.dpiY = 96;
  int32_t page = 1;
  for (auto _ : state) {
    box.drawn.clear();
    job->ReplayPage(&box, page, 3, 3);
    page = page % kPages + 1;
    benchmark::DoNotOptimize(box.drawn.size());
  }
  job.reset();
}
BENCHMARK(BM_ReplayRecordedPage)->Unit(benchmark::kMicrosecond);

}  // namespace
