// The values the benchmarks and the cost drivers print: mostly short
// decimals, as operators type them, then thirds and values of large and small
// magnitude, which take the decimals search through all its trials; and three
// families of their own, each measured apart: integers up to 100000 divided by
// powers of ten, ratios of small integers, and binary fractions k * 2^-e with
// e up to 30.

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

namespace value_mix_detail {

// A fixed sequence of pseudo-random numbers, the same on every build.
struct Sequence {
  std::uint64_t state;
  constexpr std::uint64_t next(std::uint64_t bound) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (state >> 11) % bound;
  }
};

constexpr double power_of_ten(int n) {
  double power = 1;
  for (int i = 0; i < n; ++i) power *= 10;
  return power;
}

}  // namespace value_mix_detail

inline constexpr std::size_t kFamilySize = 32;
using Family = std::array<double, kFamilySize>;

// n / 10^k, n from 1 to 100000 and k from 1 to 6: 123.45, 0.07, 0.031416.
inline constexpr Family scaled_integers() {
  value_mix_detail::Sequence sequence{1};
  Family mix{};
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const auto n = static_cast<double>(1 + sequence.next(100000));
    mix[i] = n / value_mix_detail::power_of_ten(1 + static_cast<int>(i % 6));
  }
  return mix;
}
inline constexpr Family kScaledIntegers = scaled_integers();

// p / q, q from 2 to 12 and p from 1 to 3q: 1/3, 7/8, 20/7, 5/12.
inline constexpr Family small_ratios() {
  value_mix_detail::Sequence sequence{2};
  Family mix{};
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const std::uint64_t q = 2 + sequence.next(11);
    const std::uint64_t p = 1 + sequence.next(3 * q);
    mix[i] = static_cast<double>(p) / static_cast<double>(q);
  }
  return mix;
}
inline constexpr Family kSmallRatios = small_ratios();

// k * 2^-e, e from 1 to 30 and k odd, below 2^(e + 4) (so below 16): 0.375,
// 12.8125, 0.0001220703125.
inline constexpr Family binary_fractions() {
  value_mix_detail::Sequence sequence{3};
  Family mix{};
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const int e = 1 + static_cast<int>(i % 30);
    const std::uint64_t k = 2 * sequence.next(std::uint64_t{1} << (e + 3)) + 1;
    mix[i] = static_cast<double>(k) / static_cast<double>(std::uint64_t{1} << e);
  }
  return mix;
}
inline constexpr Family kBinaryFractions = binary_fractions();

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

// For each value of `mix`, the format that vpr prints it with under the
// short-form `spec` ("lf", "le"): "%.<decimals from ndec><spec>".
template <typename Mix>
std::vector<std::string> final_formats(const Mix& mix, const char* spec) {
  NullConsole console;
  std::vector<std::string> formats;
  for (const double value : mix)
    formats.push_back("%." + std::to_string(valio::ndec(console, &value, spec)) + spec);
  return formats;
}

}  // namespace bench

#endif  // BENCH_VALUE_MIX_H_
