#include "valio/stages.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

#include "valio/decimals.h"
#include "valio/valio.h"

namespace valio {
namespace {

// Intermediate results keep a 64-bit significand where the host offers one.
using extended = long double;

// 10^n correctly rounded. The C library's pow is not on every host (mingw-w64's
// misses by an ulp for most n), and the digits printed follow from it; the
// decimal text "1en" reads back correctly rounded everywhere. False when 10^n
// is beyond the range of a double.
bool power_of_ten(int n, double& power) {
  char text[8];
  const int length = std::snprintf(text, sizeof text, "1e%d", n);
  const auto read = std::from_chars(text, text + length, power);
  return read.ec == std::errc{};
}

extended power_of_ten_extended(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "1e%d", n);
  return std::strtold(text, nullptr);
}

template <typename Floating>
void write_engineering_of(Floating value, ValueText& number) {
  if (!std::isfinite(value)) return;
  if (value == 0) {
    number.length =
        static_cast<std::size_t>(std::snprintf(number.text, sizeof number.text, "0 E0"));
    return;
  }
  const Floating magnitude = value < 0 ? -value : value;
  auto exponent = static_cast<std::int16_t>(std::floor(std::log10(double{magnitude})));
  // Below the normal range 10^-exponent lies beyond a double; the extended
  // range still holds it.
  double power = 0;
  const extended scale =
      power_of_ten(-exponent, power) ? extended{power} : power_of_ten_extended(-exponent);
  auto mantissa = static_cast<Floating>(magnitude * scale);
  while (exponent % 3 != 0 || mantissa < 1) {
    mantissa = static_cast<Floating>(mantissa * extended{10});
    --exponent;
  }
  if (value < 0) mantissa = -mantissa;

  const int decimals = fewest_decimals(mantissa, 'f');
  number.length = static_cast<std::size_t>(std::snprintf(
      number.text, sizeof number.text, "%.*f E%d", decimals, double{mantissa}, exponent));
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
  const std::size_t commas = (digits - 1) / 3;
  // The text is sized for the most commas any number needs.
  if (number.length + commas >= sizeof number.text) return;
  std::memmove(text + end + commas, text + end, number.length - end + 1);
  // Moves the digits right, from the last, a comma after each group of three.
  std::size_t from = end, to = end + commas;
  for (std::size_t placed = 0; from > start; ++placed) {
    if (placed > 0 && placed % 3 == 0) text[--to] = ',';
    text[--to] = text[--from];
  }
  number.length += commas;
}

}  // namespace valio
