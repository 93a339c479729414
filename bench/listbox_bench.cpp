// How fast the program's own list box handles a list of 100,000 items: filling it, selecting all
// of it and painting a screen of it. Runs on Qt's offscreen platform unless another is asked for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <string>
#include <vector>

#include "controls/hlistbox.h"

namespace {

using kb::controls::LB_SETCURSEL;
using kb::controls::LB_SETTOPINDEX;
using kb::controls::THListBox;

constexpr int kItems = 100000;

// Food-like names in ascending order, as the sorted lists are filled from their sources.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    all.reserve(kItems);
    for (int i = 0; i < kItems; ++i) all.push_back("Food " + std::to_string(1000000 + i) + ", raw\t1 cup");
    return all;
  }();
  return names;
}

void Fill(THListBox& list) {
  for (const std::string& name : Names()) list.Items().AddPChar(name.c_str());
}

void ShowList(THListBox& list) {
  list.resize(300, 30 * 16 + 2);
  list.show();
  QApplication::processEvents();
}

void BM_FillListBox(benchmark::State& state) {
  for (auto _ : state) {
    THListBox list;
    list.SetSorted(state.range(0) != 0);
    ShowList(list);
    Fill(list);
    benchmark::DoNotOptimize(list.Items().Count());
  }
}
BENCHMARK(BM_FillListBox)->Arg(0)->Arg(1)->ArgName("sorted")->Unit(benchmark::kMillisecond);

// Home, then Shift+End: the range from the first item to the last.
void BM_SelectAll(benchmark::State& state) {
  THListBox list;
  list.SetMultiSelect(true);
  ShowList(list);
  Fill(list);
  for (auto _ : state) {
    list.Perform(LB_SETCURSEL, 0);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ShiftModifier);
    QApplication::sendEvent(&list, &end);
    benchmark::DoNotOptimize(list.SelCount());
  }
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

void BM_PaintScreen(benchmark::State& state) {
  THListBox list;
  list.SetMultiSelect(true);
  list.SetUseTabStops(true);
  list.SetTabs("225");
  ShowList(list);
  Fill(list);
  list.Perform(LB_SETTOPINDEX, kItems / 2);
  for (auto _ : state) list.viewport()->repaint();
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
