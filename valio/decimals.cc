#include "valio/decimals.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "valio/value_text.h"

namespace valio {
namespace {

constexpr double kTolerance = 1e-9;

// The longest trial: DBL_MAX under "%.9f".
constexpr std::size_t kTrialTextSize =
    1 + ValueText::kIntegerDigits + 1 + kMostDecimals + 1;

// `value` printed with `decimals` under `letter` and read back.
double printed_and_read_back(double value, int decimals, char letter) {
  const char format[] = {'%', '.', static_cast<char>('0' + decimals), letter, '\0'};
  char trial[kTrialTextSize];
  std::snprintf(trial, sizeof trial, format, value);
  return std::strtod(trial, nullptr);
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
