#include "notation.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "decimals.h"
#include "support/extended.h"
#include "support/fixed_text.h"
#include "valio/valio.h"

namespace valio {

using support::extended;
using support::FixedText;

namespace {

// 10^n correctly rounded; false beyond the range of a double. The C library's
// pow is not correctly rounded on every host, and the digits printed follow
// from it; the text "1e<n>" reads back correctly rounded everywhere.
bool power_of_ten(int n, double& power) {
  char text[8] = {'1', 'e'};
  const auto written = std::to_chars(text + 2, text + sizeof text, n);
  return std::from_chars(text, written.ptr, power).ec == std::errc{};
}

// An intermediate result stored as the value's type. Through double, the one
// conversion every extended type has, so that every host rounds alike.
template <typename Floating>
Floating stored(extended value) {
  return static_cast<Floating>(static_cast<double>(value));
}

template <typename Floating>
void write_engineering_of(Floating value, ValueText& number) {
  if (!std::isfinite(value)) return;
  if (value == 0) {
    FixedText text(number.text);
    text.append("0 E0");
    text.terminate();
    number.length = text.size();
    return;
  }
  const Floating magnitude = value < 0 ? -value : value;
  auto exponent = static_cast<std::int16_t>(std::floor(std::log10(double{magnitude})));
  // The mantissa at extended precision (support/extended.h), the same on every
  // host.
  extended scaled = double{magnitude};
  double power = 0;
  if (!power_of_ten(-exponent, power)) {
    // Below the normal range 10^-exponent lies beyond a double: the value is
    // first taken up by 10^20 (a double exactly), the power down by as much.
    constexpr int kLift = 20;
    scaled = scaled * extended{1e20};
    power_of_ten(-exponent - kLift, power);
  }
  auto mantissa = stored<Floating>(scaled * extended{power});
  while (exponent % 3 != 0 || mantissa < 1) {
    mantissa = stored<Floating>(extended{double{mantissa}} * extended{10.0});
    --exponent;
  }
  if (value < 0) mantissa = -mantissa;

  // "%.<decimals>f E<exponent>". The mantissa is below 1000 (or just 1000),
  // but the text has room for any double's, the blank, the "E", the widest
  // exponent and the NUL.
  constexpr std::size_t kExponentRoom = 2 + 6 + 1;  // " E-32768" and the NUL
  static_assert(sizeof number.text >=
                1 + ValueText::kIntegerDigits + 1 + (kMostDecimals + 1) + kExponentRoom);
  const int decimals = fewest_decimals(mantissa, 'f');
  FixedText text(number.text);
  text.append(std::to_chars(text.end(), text.limit(), double{mantissa},
                            std::chars_format::fixed, decimals));
  text.append(" E");
  text.append(std::to_chars(text.end(), text.limit(), exponent));
  text.terminate();
  number.length = text.size();
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void write_engineering(signed char cls, const void* value, ValueText& number) {
  if (cls == CF_FLOAT) {
    write_engineering_of(*static_cast<const float*>(value), number);
  } else {
    write_engineering_of(*static_cast<const double*>(value), number);
  }
}

void group_digits(ValueText& number) {
  char* const text = number.text;
  std::size_t start = 0;
  while (start < number.length && text[start] == ' ') ++start;
  if (start < number.length && (text[start] == '-' || text[start] == '+')) ++start;
  std::size_t end = start;
  while (end < number.length && is_digit(text[end])) ++end;

  const std::size_t digits = end - start;
  if (digits <= 3) return;
  // Built anew behind the integer digits' start, then copied back: the text is
  // sized for the most commas any number needs.
  const std::string_view given = number.view();
  char grouped[ValueText::kCapacity];
  FixedText out(grouped);
  for (std::size_t at = start; at < end; ++at) {
    if (at > start && (end - at) % 3 == 0) out.append(',');
    out.append(text[at]);
  }
  out.append(given.substr(end));
  FixedText back(text + start, sizeof number.text - start);
  back.append(out.view());
  back.terminate();
  number.length = start + back.size();
}

}  // namespace valio
