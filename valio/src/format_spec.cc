#include "valio/format_spec.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <type_traits>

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

template <typename Argument>
std::size_t format_argument_of(const Conversion& conversion, Argument argument, char* out,
                               std::size_t size) {
  if (size == 0) return 0;
  char* const last = out + size - 1;  // room for the NUL
  std::to_chars_result printed{out, std::errc::value_too_large};
  if constexpr (std::is_floating_point_v<Argument>) {
    if (conversion.formatter == Formatter::kFixed)
      printed = std::to_chars(out, last, argument, std::chars_format::fixed,
                              conversion.precision);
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
