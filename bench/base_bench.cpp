// How fast the text order and the 6-byte real codec run: both sit in the inner loops of
// sorting and of reading records.
#include <benchmark/benchmark.h>

#include <string>

#include "base/compare.h"
#include "base/real48.h"

namespace {

void BM_lstrcmpi(benchmark::State& state) {
  const std::string a = "Chicken Breasts with Lemon and Thyme";
  const std::string b = "CHICKEN BREASTS WITH LEMON AND THYMf";
  for (auto _ : state) benchmark::DoNotOptimize(kb::lstrcmpi(a, b));
}
BENCHMARK(BM_lstrcmpi);

void BM_Real48RoundTrip(benchmark::State& state) {
  double value = 1.0 / 3.0;
  for (auto _ : state) {
    const kb::Real48 packed = kb::DoubleToReal48(value);
    benchmark::DoNotOptimize(value = kb::Real48ToDouble(packed) + 0.5);
  }
}
BENCHMARK(BM_Real48RoundTrip);

}  // namespace
