#include "valio/format_spec.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <type_traits>

#include "decimals.h"
#include "support/fixed_text.h"

namespace valio {

using support::FixedText;

namespace {

// The longest texts of the other to_chars forms fit in the fixed one's.
static_assert(kLongestToCharsText >= 1 + 1 + 1 + Conversion::kMaxField + 2 +
                                         std::numeric_limits<int>::digits10 +
                                         1);  // "-d.<99>e-308"
static_assert(kLongestToCharsText >=
              1 + std::numeric_limits<unsigned long>::digits10 + 1);

template <typename Argument>
std::size_t format_with_printf(const Conversion& conversion, Argument argument, char* out,
                               std::size_t size) {
  char format[Conversion::kFormatSize];
  conversion.format(format);
  std::snprintf(out, size, format, argument);
  // A NUL character ends the text, as it ends any C text.
  return std::strlen(out);
}

// "%.<precision>f" of `value` from the digits printf prints, which
// fixed_digits finds without the general conversion's big-number arithmetic:
// the sign (of negative zero too), the integer digits (at least a "0"), the
// point and `precision` decimals. value_too_large where the digits are not
// known that way, or where the text would not fit before `last`.
std::to_chars_result fixed_from_digits(char* out, const char* last, double value,
                                       int precision) {
  const auto digits = fixed_digits(value, precision);
  if (!digits) return {out, std::errc::value_too_large};
  char digit_text[20];  // a number below 2^52
  FixedText digits_written(digit_text);
  digits_written.append(
      std::to_chars(digits_written.end(), digits_written.limit(), *digits));
  const std::string_view all = {digit_text, digits_written.size()};
  const auto decimals = static_cast<std::size_t>(precision);
  // 0.000123 from 123 and 6 decimals: a "0" and zeros lead digits that are
  // all decimals.
  const bool integer_part = all.size() > decimals;
  const std::size_t leading_zeros = integer_part ? 0 : decimals - all.size();
  const bool negative = std::signbit(value);
  const std::size_t length = (negative ? 1 : 0) +
                             (integer_part ? all.size() - decimals : 1) +
                             (decimals > 0 ? 1 : 0) + decimals;
  if (length > static_cast<std::size_t>(last - out))
    return {out, std::errc::value_too_large};

  FixedText text(out, length);
  if (negative) text.append('-');
  if (integer_part) {
    text.append(all.substr(0, all.size() - decimals));
  } else {
    text.append('0');
  }
  if (decimals > 0) {
    text.append('.');
    text.append_repeated('0', leading_zeros);
    text.append(all.substr(all.size() - (decimals - leading_zeros)));
  }
  return {text.end(), std::errc{}};
}

template <typename Argument>
std::size_t format_argument_of(const Conversion& conversion, Argument argument, char* out,
                               std::size_t size) {
  if (size == 0) return 0;
  char* const last = out + size - 1;  // room for the NUL
  std::to_chars_result printed{out, std::errc::value_too_large};
  if constexpr (std::is_floating_point_v<Argument>) {
    if (conversion.formatter == Formatter::kFixed) {
      printed = fixed_from_digits(out, last, argument, conversion.precision);
      if (printed.ec != std::errc{})
        printed = std::to_chars(out, last, argument, std::chars_format::fixed,
                                conversion.precision);
    }
    if (conversion.formatter == Formatter::kScientific)
      printed = std::to_chars(out, last, argument, std::chars_format::scientific,
                              conversion.precision);
  } else {
    if (conversion.formatter == Formatter::kDecimal)
      printed = std::to_chars(out, last, argument);
  }
  // Another form, or a text beyond `size`: snprintf writes it, and cuts it.
  if (printed.ec != std::errc{})
    return format_with_printf(conversion, argument, out, size);
  *printed.ptr = '\0';
  return static_cast<std::size_t>(printed.ptr - out);
}

}  // namespace

std::size_t format_argument(const Conversion& conversion, int argument, char* out,
                            std::size_t size) {
  return format_argument_of(conversion, argument, out, size);
}

std::size_t format_argument(const Conversion& conversion, unsigned argument, char* out,
                            std::size_t size) {
  return format_argument_of(conversion, argument, out, size);
}

std::size_t format_argument(const Conversion& conversion, long argument, char* out,
                            std::size_t size) {
  return format_argument_of(conversion, argument, out, size);
}

std::size_t format_argument(const Conversion& conversion, unsigned long argument,
                            char* out, std::size_t size) {
  return format_argument_of(conversion, argument, out, size);
}

std::size_t format_argument(const Conversion& conversion, double argument, char* out,
                            std::size_t size) {
  return format_argument_of(conversion, argument, out, size);
}

void Conversion::format(char (&out)[kFormatSize]) const {
  FixedText text(out);
  auto put_field = [&](int field) {
    if (field >= 10) text.append(static_cast<char>('0' + field / 10));
    text.append(static_cast<char>('0' + field % 10));
  };
  text.append('%');
  if (left) text.append('-');
  if (plus) text.append('+');
  if (space) text.append(' ');
  if (alternate) text.append('#');
  if (zero) text.append('0');
  if (width != kNone) put_field(width);
  if (precision != kNone) {
    text.append('.');
    put_field(precision);
  }
  if (length != '\0') text.append(length);
  text.append(letter);
  text.terminate();
}

}  // namespace valio
