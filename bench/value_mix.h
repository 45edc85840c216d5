// The values the benchmarks and the cost drivers print: mostly short
// decimals, as operators type them, then thirds and values of large and small
// magnitude, which take the decimals search through all its trials.

#ifndef BENCH_VALUE_MIX_H_
#define BENCH_VALUE_MIX_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/null_console.h"
#include "valio/valio.h"

namespace bench {

inline constexpr std::array<double, 24> kDoubleMix = {
    // short decimals
    0.5, 2.75, 12.125, 1.0, 0.25, 1.5, 3.2, 10.0, 0.125, 25.4, 6.35, 100.0, 0.75, 45.0,
    2.5, 0.1,
    // thirds
    1.0 / 3, 2.0 / 3, 10.0 / 3,
    // large and small magnitudes
    1.5e9, 6.02e23, 2.5e-5, 1e-7, 3.3e-12};

inline constexpr std::array<float, kDoubleMix.size()> float_mix() {
  std::array<float, kDoubleMix.size()> mix{};
  for (std::size_t i = 0; i < mix.size(); ++i) mix[i] = static_cast<float>(kDoubleMix[i]);
  return mix;
}
inline constexpr std::array<float, kDoubleMix.size()> kFloatMix = float_mix();

inline constexpr std::array<valio::cf_int_t, 8> kIntMix = {5,  8,   12,   0,
                                                           -1, 360, 1234, 32767};
inline constexpr std::array<valio::cf_long_t, 8> kLongMix = {
    5, 1000, -42, 65536, 1234567, -7654321, 2147483647, 0};

// Specifications that cf classifies: every class, both forms.
inline constexpr std::array<const char*, 14> kSpecMix = {
    "c",  "s", "hd", "hu", "d",   "u",     "ld",
    "lu", "f", "lf", "le", "8ld", "lf mm", "%8.3lf"};

// For each value of kDoubleMix, the format that vpr prints it with under the
// short-form `spec` ("lf", "le"): "%.<decimals from ndec><spec>".
inline std::vector<std::string> final_formats(const char* spec) {
  NullConsole console;
  std::vector<std::string> formats;
  for (const double value : kDoubleMix)
    formats.push_back("%." + std::to_string(valio::ndec(console, &value, spec)) + spec);
  return formats;
}

}  // namespace bench

#endif  // BENCH_VALUE_MIX_H_
