// boltcircle-plot's work on reports of up to 32767 holes: reading the report,
// drawing the SVG and the DXF, and reading and drawing as the program does. The
// complexity fit and the bytes per hole show that time and size grow linearly with the
// holes.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_reports.h"
#include "calc/geometry.h"
#include "plot/dxf_drawing.h"
#include "plot/svg_drawing.h"
#include "report/report_reader.h"
#include "testing/test_reports.h"

namespace bench {
namespace {

void BM_read_report(benchmark::State& state) {
  const std::string text = report_of(static_cast<int>(state.range(0)));
  reports::ReadError error;
  for (auto _ : state) benchmark::DoNotOptimize(reports::read_report(text, error));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_draw_svg(benchmark::State& state) {
  const reports::Report report = parsed(report_of(static_cast<int>(state.range(0))));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const plot::Drawing svg = plot::draw_svg(report, {plot::Scale::kPage});
    bytes = svg.text.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetComplexityN(state.range(0));
  state.counters["svg_bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_hole"] =
      static_cast<double>(bytes) / static_cast<double>(state.range(0));
}

void BM_draw_dxf(benchmark::State& state) {
  const reports::Report report = parsed(report_of(static_cast<int>(state.range(0))));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const plot::Drawing dxf = plot::draw_dxf(report, {plot::Scale::kMillimetre});
    bytes = dxf.text.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetComplexityN(state.range(0));
  state.counters["dxf_bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_hole"] =
      static_cast<double>(bytes) / static_cast<double>(state.range(0));
}

// Reading and drawing, as boltcircle-plot does between its file reads and
// writes.
void BM_read_and_draw(benchmark::State& state) {
  const std::string text = report_of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    reports::ReadError error;
    const std::optional<reports::Report> report = reports::read_report(text, error);
    benchmark::DoNotOptimize(plot::draw_svg(*report, {plot::Scale::kMillimetre}));
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_read_report)
    ->RangeMultiplier(8)
    ->Range(8, 32767)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_draw_svg)
    ->RangeMultiplier(8)
    ->Range(8, 32767)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_draw_dxf)
    ->RangeMultiplier(8)
    ->Range(8, 32767)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_and_draw)
    ->RangeMultiplier(8)
    ->Range(8, 32767)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
