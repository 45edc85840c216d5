// Benchmarks of the printer: cf, ndec, vpr, and as their yardstick one
// snprintf of each value with the format vpr prints it with in the end.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/null_console.h"
#include "bench/value_mix.h"
#include "valio/valio.h"

namespace bench {
namespace {

// One iteration classifies all 14 entries of kSpecMix, so the item count is iterations times 14
// and the reported rate is calls of cf per second.
void BM_cf(benchmark::State& state) {
  NullConsole console;
  for (auto _ : state) {
    for (const char* spec : kSpecMix) benchmark::DoNotOptimize(valio::cf(console, spec));
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(kSpecMix.size()));
}
BENCHMARK(BM_cf);

// The value goes in by address, so each capture below pairs a specification with a mix of its
// type: doubles for lf and le, floats for f.
template <typename Mix>
void BM_ndec(benchmark::State& state, const Mix& mix, const char* spec) {
  NullConsole console;
  for (auto _ : state) {
    for (const auto& value : mix)
      benchmark::DoNotOptimize(valio::ndec(console, &value, spec));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(mix.size()));
}
BENCHMARK_CAPTURE(BM_ndec, lf, kDoubleMix, "lf");
BENCHMARK_CAPTURE(BM_ndec, le, kDoubleMix, "le");
BENCHMARK_CAPTURE(BM_ndec, f, kFloatMix, "f");

// The result of vpr is not used here. Reading the console's byte count once after the loop gives
// the writes a visible effect without adding work to each call.
template <typename Mix>
void BM_vpr(benchmark::State& state, const Mix& mix, const char* spec) {
  NullConsole console;
  for (auto _ : state) {
    for (const auto& value : mix) valio::vpr(console, "", &value, spec);
  }
  benchmark::DoNotOptimize(console.written());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(mix.size()));
}
BENCHMARK_CAPTURE(BM_vpr, d, kIntMix, "d");
BENCHMARK_CAPTURE(BM_vpr, ld, kLongMix, "ld");
BENCHMARK_CAPTURE(BM_vpr, lf, kDoubleMix, "lf");
BENCHMARK_CAPTURE(BM_vpr, le, kDoubleMix, "le");

// The formats are built by final_formats before timing starts, since that runs ndec. The loop then
// costs one snprintf per value, against which BM_vpr shows the price of finding the decimals.
// Where ndec gives 3 under lf, the format is "%.3lf". Entry i of formats belongs to mix[i] only.
template <typename Mix>
void BM_snprintf_final(benchmark::State& state, const Mix& mix, const char* spec) {
  const std::vector<std::string> formats = final_formats(mix, spec);
  // The largest double has 309 digits before the point, which leaves room for the sign and dozens
  // of decimals.
  char text[400];
  for (auto _ : state) {
    for (std::size_t i = 0; i < mix.size(); ++i)
      benchmark::DoNotOptimize(
          std::snprintf(text, sizeof text, formats[i].c_str(), mix[i]));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(mix.size()));
}
BENCHMARK_CAPTURE(BM_snprintf_final, lf, kDoubleMix, "lf");
BENCHMARK_CAPTURE(BM_snprintf_final, le, kDoubleMix, "le");
BENCHMARK_CAPTURE(BM_vpr, lf_scaled, kScaledIntegers, "lf");
BENCHMARK_CAPTURE(BM_snprintf_final, lf_scaled, kScaledIntegers, "lf");
BENCHMARK_CAPTURE(BM_vpr, lf_ratios, kSmallRatios, "lf");
BENCHMARK_CAPTURE(BM_snprintf_final, lf_ratios, kSmallRatios, "lf");
BENCHMARK_CAPTURE(BM_vpr, lf_binary, kBinaryFractions, "lf");
BENCHMARK_CAPTURE(BM_snprintf_final, lf_binary, kBinaryFractions, "lf");

// The unnamed last parameter carries only a type: BENCHMARK_CAPTURE passes values, so int{} or
// long{} lets Widened be deduced. The cast makes the variadic argument match %d or %ld whatever
// the width of the mix's own type.
template <typename Mix, typename Widened>
void BM_snprintf_integer(benchmark::State& state, const Mix& mix, const char* format,
                         Widened) {
  char text[40];
  for (auto _ : state) {
    for (const auto value : mix)
      benchmark::DoNotOptimize(
          std::snprintf(text, sizeof text, format, static_cast<Widened>(value)));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(mix.size()));
}
BENCHMARK_CAPTURE(BM_snprintf_integer, d, kIntMix, "%d", int{});
BENCHMARK_CAPTURE(BM_snprintf_integer, ld, kLongMix, "%ld", long{});

}  // namespace
}  // namespace bench
