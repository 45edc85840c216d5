#include "setup/chord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace setup {
namespace {

// A quarter of `difference`: 25 times its ten-thousandths, in millionths,
// converted once, correctly rounded; at most half the largest double.
double quarter(const Decimal& difference) {
  const std::string text = difference.magnitude().scaled(25).digits() + "e-6";
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The double `value` with four decimals, correctly rounded, as the report
// writes it.
Decimal with_four_decimals(double value, int decimals) {
  char text[400];
  const std::to_chars_result end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string digits(text, end.ptr);
  if (decimals == 0) digits += ".0000";
  return *Decimal::parse(digits);
}

}  // namespace

Decimal chord(const Decimal& dx, const Decimal& dy) {
  const double x = quarter(dx);
  const double y = quarter(dy);
  const double larger = std::max(x, y);
  // Squares of up to 2^1000 stay finite; beyond that both sides are scaled
  // down by 2^600 and the root scaled back up, exactly.
  constexpr double kLarge = 0x1p500;
  constexpr double kDown = 0x1p-600;
  constexpr double kUp = 0x1p600;
  double q = 0.0;
  if (larger < kLarge) {
    q = std::sqrt(x * x + y * y);
  } else {
    const double xs = x * kDown;
    const double ys = y * kDown;
    q = std::sqrt(xs * xs + ys * ys) * kUp;
  }
  // 4q is exact while it is a double; past that q is a whole number, and so
  // is the chord.
  if (q <= std::numeric_limits<double>::max() / 4) return with_four_decimals(4 * q, 4);
  return with_four_decimals(q, 0).scaled(4);
}

}  // namespace setup
