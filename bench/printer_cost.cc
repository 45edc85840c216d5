// printer_cost: the printer's workloads, each run between callgrind's zero and
// dump requests so that `valgrind --tool=callgrind` writes one profile per
// workload, named after it, with its instruction count. measure.sh reads them.
//
// Each workload passes over its value mix once to warm up (lazy binding and
// first-use set-up in the C library), then kPasses times measured. Outside
// valgrind the requests do nothing and the program only prints the names.

#include <valgrind/callgrind.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/null_console.h"
#include "bench/value_mix.h"
#include "valio/valio.h"

namespace {

constexpr int kPasses = 10;

// Keeps the results alive.
volatile long sink;

template <typename Work>
void measure(const char* name, std::size_t items, Work work) {
  work();
  CALLGRIND_ZERO_STATS;
  for (int pass = 0; pass < kPasses; ++pass) work();
  CALLGRIND_DUMP_STATS_AT(name);
  std::printf("%s %zu\n", name, items * kPasses);
}

template <typename Mix>
void measure_vpr(const char* name, const Mix& mix, const char* spec) {
  bench::NullConsole console;
  measure(name, mix.size(), [&] {
    for (const auto& value : mix) valio::vpr(console, "", &value, spec);
  });
  sink = static_cast<long>(console.written());
}

template <typename Mix>
void measure_ndec(const char* name, const Mix& mix, const char* spec) {
  bench::NullConsole console;
  measure(name, mix.size(), [&] {
    for (const auto& value : mix) sink = valio::ndec(console, &value, spec);
  });
}

template <typename Mix>
void measure_snprintf_final(const char* name, const Mix& mix, const char* spec) {
  const std::vector<std::string> formats = bench::final_formats(mix, spec);
  measure(name, mix.size(), [&] {
    char text[400];
    for (std::size_t i = 0; i < mix.size(); ++i)
      sink = std::snprintf(text, sizeof text, formats[i].c_str(), mix[i]);
  });
}

template <typename Widened, typename Mix>
void measure_snprintf_integer(const char* name, const Mix& mix, const char* format) {
  measure(name, mix.size(), [&] {
    char text[40];
    for (const auto value : mix)
      sink = std::snprintf(text, sizeof text, format, static_cast<Widened>(value));
  });
}

}  // namespace

int main() {
  {
    bench::NullConsole console;
    measure("cf", bench::kSpecMix.size(), [&] {
      for (const char* spec : bench::kSpecMix) sink = valio::cf(console, spec);
    });
  }
  measure_ndec("ndec_lf", bench::kDoubleMix, "lf");
  measure_ndec("ndec_le", bench::kDoubleMix, "le");
  measure_ndec("ndec_f", bench::kFloatMix, "f");
  measure_vpr("vpr_d", bench::kIntMix, "d");
  measure_vpr("vpr_ld", bench::kLongMix, "ld");
  measure_vpr("vpr_lf", bench::kDoubleMix, "lf");
  measure_vpr("vpr_le", bench::kDoubleMix, "le");
  measure_snprintf_integer<int>("snprintf_d", bench::kIntMix, "%d");
  measure_snprintf_integer<long>("snprintf_ld", bench::kLongMix, "%ld");
  measure_snprintf_final("snprintf_lf", bench::kDoubleMix, "lf");
  measure_snprintf_final("snprintf_le", bench::kDoubleMix, "le");
  // vpr("lf") and its snprintf family by family.
  measure_vpr("vpr_lf_scaled", bench::kScaledIntegers, "lf");
  measure_snprintf_final("snprintf_lf_scaled", bench::kScaledIntegers, "lf");
  measure_vpr("vpr_lf_ratios", bench::kSmallRatios, "lf");
  measure_snprintf_final("snprintf_lf_ratios", bench::kSmallRatios, "lf");
  measure_vpr("vpr_lf_binary", bench::kBinaryFractions, "lf");
  measure_snprintf_final("snprintf_lf_binary", bench::kBinaryFractions, "lf");
  return 0;
}
