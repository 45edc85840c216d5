// The report of a 32767-hole circle written to /dev/null, by the calculator
// and, as the yardstick, the plain way with fprintf.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/plain_report.h"
#include "calc/geometry.h"
#include "calc/report.h"
#include "calc/report_internal.h"

namespace bench {
namespace {

constexpr short kMostHoles = 32767;
// Holes that do not overlap, and coordinates that fill their columns.
constexpr double kRadius = 5000.0;
constexpr double kHoleDiameter = 0.5;

class NullFile {
 public:
  NullFile() : file_(std::fopen("/dev/null", "wb")) {}
  ~NullFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  NullFile(const NullFile&) = delete;
  NullFile& operator=(const NullFile&) = delete;
  std::FILE* get() const { return file_; }

 private:
  std::FILE* file_;
};

void BM_write_report(benchmark::State& state) {
  NullFile out;
  calc::BoltCircle circle;
  circle.holes = static_cast<valio::cf_int_t>(state.range(0));
  circle.radius = kRadius;
  circle.hole_diameter = kHoleDiameter;
  for (auto _ : state) {
    // As the run does it: the layout, the check that every row is finite,
    // then the report.
    const calc::Layout layout = calc::layout(circle);
    benchmark::DoNotOptimize(calc::finite(circle, layout));
    benchmark::DoNotOptimize(calc::write_report(out.get(), circle, layout));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_write_report)->Arg(kMostHoles)->Unit(benchmark::kMillisecond);

void BM_plain_report(benchmark::State& state) {
  NullFile out;
  PlainCircle circle;
  circle.holes = static_cast<short>(state.range(0));
  circle.radius = kRadius;
  circle.hole_diameter = kHoleDiameter;
  for (auto _ : state) write_plain_report(out.get(), circle);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_plain_report)->Arg(kMostHoles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
