// ndec against the search it replaced: every trial printed with snprintf and
// read back with strtod. The two must give the same count for every value.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "testing/fake_console.h"
#include "valio/valio.h"

namespace valio {
namespace {

using test_support::FakeConsole;

// The search as first written: "%.<n>[l]<letter>" with snprintf, then strtod.
double reference_trial(double value, int decimals, char letter) {
  const char format[] = {'%', '.', static_cast<char>('0' + decimals), letter, '\0'};
  char trial[400];
  std::snprintf(trial, sizeof trial, format, value);
  return std::strtod(trial, nullptr);
}

int reference_decimals(double value, char letter) {
  for (int decimals = 0; decimals <= 9; ++decimals) {
    if (std::fabs(reference_trial(value, decimals, letter) - value) < 1e-9)
      return decimals;
  }
  return 10;
}

int reference_decimals(float value, char letter) {
  for (int decimals = 0; decimals <= 9; ++decimals) {
    const auto read_back = static_cast<float>(reference_trial(value, decimals, letter));
    if (std::fabs(read_back - value) < 1e-9) return decimals;
  }
  return 10;
}

// Values of the kinds that decide the search: short decimals as operators type
// them, exact binary halves (ties under "%.<n>f"), values a hair either side
// of the tolerance, values about the size where the fixed trial hands over to
// text, random values of every magnitude, and random bit patterns (subnormals,
// infinities, NaN included).
std::vector<double> mixed_doubles(std::size_t count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> kind(0, 5);
  std::uniform_int_distribution<int> small_exponent(-12, 16);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<std::int64_t> digits(0, 99'999'999);
  std::uniform_int_distribution<int> places(0, 8);
  std::vector<double> values;
  values.reserve(count);
  while (values.size() < count) {
    const double sign = random() % 2 == 0 ? 1.0 : -1.0;
    double value = 0;
    switch (kind(random)) {
      case 0:  // short decimal: 0 to 8 places
        value = static_cast<double>(digits(random) % 1'000'000) /
                std::pow(10.0, places(random));
        break;
      case 1:  // an odd multiple of 2^-k: a tie at some number of places
        value = static_cast<double>(2 * (digits(random) % 100'000) + 1) /
                std::ldexp(1.0, 1 + static_cast<int>(random() % 30));
        break;
      case 2: {  // a short decimal moved by about the tolerance
        const double base = static_cast<double>(digits(random) % 100'000) /
                            std::pow(10.0, places(random) % 5);
        const double nudge =
            1e-9 * (1.0 + (static_cast<double>(random() % 2001) - 1000.0) * 1e-6);
        value = random() % 2 == 0 ? base + nudge : base - nudge;
        break;
      }
      case 3:  // around 2^52 / 10^n
        value = std::ldexp(1.0, 52) / std::pow(10.0, places(random) + 1) *
                (1.0 + (static_cast<double>(random() % 2001) - 1000.0) * 1e-9);
        break;
      case 4:  // random digits at a magnitude from 1e-12 to 1e16
        value = mantissa(random) * std::pow(10.0, small_exponent(random));
        break;
      default:  // any bit pattern
        value = std::bit_cast<double>(random());
        break;
    }
    values.push_back(sign * value);
  }
  return values;
}

std::vector<float> mixed_floats(std::size_t count, std::uint64_t seed) {
  std::vector<float> values;
  values.reserve(count);
  std::mt19937 random(static_cast<std::uint32_t>(seed));
  for (const double value : mixed_doubles(count, seed)) {
    // Every third a float bit pattern of its own, the rest narrowed doubles.
    values.push_back(values.size() % 3 == 0
                         ? std::bit_cast<float>(static_cast<std::uint32_t>(random()))
                         : static_cast<float>(value));
  }
  return values;
}

// The test suite compares a tenth of the million values that the bench build
// compares (bench/measure.sh runs it); the tenth is the million's beginning.
#ifndef NDEC_DIFFERENTIAL_VALUES
#define NDEC_DIFFERENTIAL_VALUES 100'000
#endif
constexpr std::size_t kDoubles = std::size_t{NDEC_DIFFERENTIAL_VALUES} / 10 * 6;
constexpr std::size_t kFloats = std::size_t{NDEC_DIFFERENTIAL_VALUES} - kDoubles;

// ndec and the reference agree on every value; the upper-case letters, which
// print the same values, are tried on a sample.
template <typename Floating>
void expect_reference_counts(const std::vector<Floating>& values,
                             const std::vector<const char*>& specs) {
  FakeConsole console;
  int mismatches = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Floating value = values[i];
    for (const char* spec : specs) {
      const char letter = spec[std::strlen(spec) - 1];
      if (letter < 'a' && i % 16 != 0) continue;
      const int expected = reference_decimals(value, letter);
      const int found = ndec(console, &value, spec);
      if (found != expected && ++mismatches <= 20)
        ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " (" << value
                      << ") \"" << spec << "\": " << found << ", printf and strtod "
                      << expected;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(console.take_output(), "");
}

TEST(NdecDifferential, DoublesGiveTheCountsOfPrintfAndStrtod) {
  expect_reference_counts(mixed_doubles(kDoubles, 20240601),
                          {"lf", "le", "lg", "lF", "lE", "lG"});
}

TEST(NdecDifferential, FloatsGiveTheCountsOfPrintfAndStrtod) {
  expect_reference_counts(mixed_floats(kFloats, 20240602),
                          {"f", "e", "g", "F", "E", "G"});
}

}  // namespace
}  // namespace valio
