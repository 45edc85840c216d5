#include "valio/decimals.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "valio/value_text.h"

namespace valio {
namespace {

// The fixed-point trial below relies on every double operation rounding once.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double");

constexpr double kTolerance = 1e-9;

constexpr double kPowersOfTen[kMostDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                    1e5, 1e6, 1e7, 1e8, 1e9};
constexpr double kTwoToThe52 = 4503599627370496.0;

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

// "%.<decimals>f" of `value`, read back by strtod, computed without a text.
// printf prints N / 10^decimals, N being |value| * 10^decimals rounded half to
// even; strtod reads that back as the division N / 10^decimals correctly
// rounded, which is what the double division of two exact operands gives.
// The product is rounded, but it stays on the same side of a half as the exact
// product unless it lands on the half itself, where its rounding error
// decides. None where the product reaches 2^52 (and for infinities and NaN).
std::optional<double> fixed_trial(double value, int decimals) {
  const double scale = kPowersOfTen[decimals];
  const double magnitude = std::fabs(value);
  const double scaled = magnitude * scale;
  if (!(scaled < kTwoToThe52)) return std::nullopt;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  bool up = fraction > 0.5;
  if (fraction == 0.5) {
    const double error = std::fma(magnitude, scale, -scaled);
    up = error > 0 || (error == 0 && static_cast<std::uint64_t>(whole) % 2 != 0);
  }
  return std::copysign((up ? whole + 1 : whole) / scale, value);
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

// `value` printed with `decimals` under `letter` and read back.
double printed_and_read_back(double value, int decimals, char letter) {
  if (letter == 'f' || letter == 'F') {
    if (const auto read_back = fixed_trial(value, decimals)) return *read_back;
  }
  return formatted_trial(value, decimals, chars_format_of(letter));
}

}  // namespace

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
