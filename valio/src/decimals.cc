#include "decimals.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "value_text.h"

namespace valio {
namespace {

// The fixed-point trial below relies on every double operation rounding once.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double");

constexpr double kTolerance = 1e-9;

constexpr double kPowersOfTen[kMostDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                    1e5, 1e6, 1e7, 1e8, 1e9};
constexpr double kTwoToThe52 = 4503599627370496.0;

// The powers of ten that a double holds exactly.
constexpr int kMostExactPower = 22;
constexpr double kExactPowersOfTen[kMostExactPower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
static_assert(kMostDecimals + 1 <= kMostExactPower);
static_assert(kMostFixedDigitsDecimals <= kMostExactPower);

// The longest trial text: -DBL_MAX under "%.9f", and a terminator.
constexpr std::size_t kTrialTextSize =
    1 + ValueText::kIntegerDigits + 1 + kMostDecimals + 1;

std::chars_format chars_format_of(char letter) {
  switch (letter) {
    case 'e':
    case 'E':
      return std::chars_format::scientific;
    case 'g':
    case 'G':
      return std::chars_format::general;
    default:
      return std::chars_format::fixed;
  }
}

// A product or quotient of two doubles as rounded, and the sign of what the
// rounding left out: the exact result is `rounded` plus a bit more (error > 0),
// less (error < 0) or nothing.
struct Scaled {
  double rounded;
  double error;
};

Scaled multiplied(double magnitude, double scale) {
  const double rounded = magnitude * scale;
  return {rounded, std::fma(magnitude, scale, -rounded)};
}

// The remainder of the division, exact as the fma gives it, has the sign of
// the quotient's error.
Scaled divided(double magnitude, double divisor) {
  const double rounded = magnitude / divisor;
  return {rounded, std::fma(-rounded, divisor, magnitude)};
}

// The exact value behind `scaled` (below 2^52) rounded half to even to an
// integer, as printf rounds its last digit. The rounded value stays on the
// same side of a half as the exact one unless it lands on the half itself,
// where the error decides.
double rounded_to_integer(const Scaled& scaled) {
  const double whole = std::floor(scaled.rounded);
  const double fraction = scaled.rounded - whole;
  bool up = fraction > 0.5;
  if (fraction == 0.5) {
    up = scaled.error > 0 ||
         (scaled.error == 0 && static_cast<std::uint64_t>(whole) % 2 != 0);
  }
  return up ? whole + 1 : whole;
}

// "%.<decimals>f" of `value`, read back by strtod, computed without a text.
// printf prints N / 10^decimals, N being |value| * 10^decimals rounded half to
// even (as fixed_digits finds it); strtod reads that back as the division
// N / 10^decimals correctly rounded, which is what the double division of two
// exact operands gives. From 2^52 up every double is an integer, which prints
// and reads back as it is. None where the product reaches 2^52 below that
// (and for infinities and NaN).
std::optional<double> fixed_trial(double value, int decimals) {
  const double scale = kPowersOfTen[decimals];
  const double magnitude = std::fabs(value);
  if (magnitude >= kTwoToThe52 && magnitude <= DBL_MAX) return value;
  const Scaled scaled = multiplied(magnitude, scale);
  if (!(scaled.rounded < kTwoToThe52)) return std::nullopt;
  return std::copysign(rounded_to_integer(scaled) / scale, value);
}

// "%.<decimals>e" of `value`, read back by strtod, computed without a text.
// printf prints N * 10^(exponent - decimals), N being |value| scaled to
// decimals + 1 integer digits and rounded half to even; strtod reads that back
// correctly rounded, which is what the double product or quotient of N and an
// exact power of ten gives. A carry to the next power (9.99 to "1.0e+01")
// changes the text, not its value. None where that power is beyond the exact
// powers of ten of a double (and for infinities and NaN).
std::optional<double> scientific_trial(double value, int decimals) {
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return value;
  if (!(magnitude >= DBL_MIN && magnitude <= DBL_MAX)) return std::nullopt;
  // The decimal exponent from the binary one: floor(log10(magnitude)) or one
  // below it; the digit count below corrects it.
  const int binary_exponent =
      static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
  int exponent = binary_exponent * 78913 >> 18;  // floor(e * log10(2))
  const double lowest = kExactPowersOfTen[decimals];
  const double highest = kExactPowersOfTen[decimals + 1];
  for (int tries = 0; tries < 3; ++tries) {
    const int shift = decimals - exponent;  // decimals of the fixed-point form
    if (shift > kMostExactPower || -shift > kMostExactPower) return std::nullopt;
    const Scaled scaled = shift >= 0 ? multiplied(magnitude, kExactPowersOfTen[shift])
                                     : divided(magnitude, kExactPowersOfTen[-shift]);
    // Exactly decimals + 1 integer digits: from 10^decimals, below 10^(decimals + 1).
    if (scaled.rounded < lowest || (scaled.rounded == lowest && scaled.error < 0)) {
      --exponent;
    } else if (scaled.rounded > highest ||
               (scaled.rounded == highest && scaled.error >= 0)) {
      ++exponent;
    } else {
      const double digits = rounded_to_integer(scaled);
      return std::copysign(shift >= 0 ? digits / kExactPowersOfTen[shift]
                                      : digits * kExactPowersOfTen[-shift],
                           value);
    }
  }
  return std::nullopt;
}

// `value` printed with `decimals` under `format` and read back. to_chars
// prints what printf prints for the same conversion, and from_chars reads
// what strtod reads; the case of the conversion letter changes no value.
// Where from_chars gives no number (a text beyond the range of a double, or a
// NaN) strtod reads it.
double formatted_trial(double value, int decimals, std::chars_format format) {
  char trial[kTrialTextSize];
  const auto printed =
      std::to_chars(trial, trial + sizeof trial - 1, value, format, decimals);
  double read_back = 0;
  if (std::from_chars(trial, printed.ptr, read_back).ec == std::errc{}) return read_back;
  *printed.ptr = '\0';
  return std::strtod(trial, nullptr);
}

// `value` printed with `decimals` under `letter` and read back. "%.<n>g"
// rounds to n significant digits (one for 0) whether it prints in fixed or in
// exponent form, so it reads back as "%.<n - 1>e" does.
double printed_and_read_back(double value, int decimals, char letter) {
  std::optional<double> read_back;
  switch (letter) {
    case 'f':
    case 'F':
      read_back = fixed_trial(value, decimals);
      break;
    case 'e':
    case 'E':
      read_back = scientific_trial(value, decimals);
      break;
    default:
      read_back = scientific_trial(value, decimals == 0 ? 0 : decimals - 1);
      break;
  }
  if (read_back) return *read_back;
  return formatted_trial(value, decimals, chars_format_of(letter));
}

}  // namespace

std::optional<std::uint64_t> fixed_digits(double value, int decimals) {
  if (decimals < 0 || decimals > kMostFixedDigitsDecimals) return std::nullopt;
  // As fixed_trial rounds, with any exact power of ten.
  const Scaled scaled = multiplied(std::fabs(value), kExactPowersOfTen[decimals]);
  if (!(scaled.rounded < kTwoToThe52)) return std::nullopt;
  return static_cast<std::uint64_t>(rounded_to_integer(scaled));
}

int fewest_decimals(double value, char letter) {
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    if (std::fabs(printed_and_read_back(value, decimals, letter) - value) < kTolerance)
      return decimals;
  }
  return kMostDecimals + 1;
}

int fewest_decimals(float value, char letter) {
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    const float read_back =
        static_cast<float>(printed_and_read_back(value, decimals, letter));
    if (std::fabs(read_back - value) < kTolerance) return decimals;
  }
  return kMostDecimals + 1;
}

}  // namespace valio
