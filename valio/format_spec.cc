/*
 * Sorts a format specification into a conversion class, takes it apart into literal text and one
 * conversion, and prints a number under that conversion. A caller runs classify first and passes
 * its class with the same specification to complete, which parses, refuses what printf leaves
 * undefined or what takes another argument type, and picks a formatter. format_argument then tries
 * std::to_chars or falls back to snprintf, whose format string is rebuilt from the parsed fields.
 * The literal parts stay views into the specification, so its characters must outlive the result.
 * There is no shared state.
 */
#include "valio/format_spec.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <type_traits>

#include "valio/valio.h"

namespace valio {
namespace {

// Must hold the same letters that classify counts as floating: complete indexes the specification
// at the position found with this set, without testing for npos.
constexpr std::string_view kFloatingLetters = "eEfFgG";

bool holds_any(std::string_view text, std::string_view letters) {
  return text.find_first_of(letters) != std::string_view::npos;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// What travels to the formatter: the argument a class hands over, or the one
// a conversion takes.
enum class Argument { kInt, kUInt, kLong, kULong, kDouble, kText };

// The default also covers CF_INT. It relies on complete having turned away classes outside CF_CHAR
// to CF_DOUBLE.
Argument handed_by(signed char cls) {
  switch (cls) {
    case CF_STRING:
      return Argument::kText;
    case CF_UINT:
      return Argument::kUInt;
    case CF_LONG:
      return Argument::kLong;
    case CF_ULONG:
      return Argument::kULong;
    case CF_FLOAT:
    case CF_DOUBLE:
      return Argument::kDouble;
    default:  // char, short and unsigned short are widened to int
      return Argument::kInt;
  }
}

// An "h" before a floating letter gives none. An empty optional equals no Argument, so the
// comparison in complete then refuses the specification.
std::optional<Argument> taken_by(const Conversion& c) {
  switch (c.letter) {
    case 'c':
      return Argument::kInt;
    case 's':
      return Argument::kText;
    case 'd':
    case 'i':
      return c.length == 'l' ? Argument::kLong : Argument::kInt;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      // An "h" conversion takes its value as promoted, a plain int.
      if (c.length == 'h') return Argument::kInt;
      return c.length == 'l' ? Argument::kULong : Argument::kUInt;
    default:
      if (c.length == 'h') return std::nullopt;
      return Argument::kDouble;
  }
}

// Combinations whose behaviour the formatter leaves undefined.
bool well_defined(const Conversion& c) {
  const bool text_or_char = c.letter == 'c' || c.letter == 's';
  // With an "l", printf would expect a wide character or wide string here, which is not what the
  // class hands over.
  if (text_or_char && (c.zero || c.length != '\0')) return false;
  if (c.letter == 'c' && c.precision != Conversion::kNone) return false;
  if (c.alternate &&
      (text_or_char || c.letter == 'd' || c.letter == 'i' || c.letter == 'u'))
    return false;
  return true;
}

// Reads at most two decimal digits; more is refused.
bool read_field(std::string_view& text, int& field) {
  field = 0;
  int digits = 0;
  while (!text.empty() && is_digit(text.front())) {
    if (++digits > 2) return false;
    field = field * 10 + (text.front() - '0');
    text.remove_prefix(1);
  }
  return true;
}

// Parses the conversion at the start of `text`, which follows its "%", and
// leaves `text` behind it.
std::optional<Conversion> parse_conversion(std::string_view& text) {
  Conversion c;
  for (bool flag = true; flag && !text.empty();) {
    switch (text.front()) {
      case '-':
        c.left = true;
        break;
      case '+':
        c.plus = true;
        break;
      case ' ':
        c.space = true;
        break;
      case '#':
        c.alternate = true;
        break;
      case '0':
        c.zero = true;
        break;
      default:
        flag = false;
        // Goes back to the loop condition, which is now false, so the character that is no flag
        // stays in `text` for the steps below.
        continue;
    }
    text.remove_prefix(1);
  }
  // Leading zeros were consumed as flags, so a width starts with 1 to 9: "08d" gives zero = true
  // and width 8.
  if (!text.empty() && is_digit(text.front())) {
    if (!read_field(text, c.width)) return std::nullopt;
  }
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    if (!read_field(text, c.precision)) return std::nullopt;
  }
  if (!text.empty() &&
      (text.front() == 'h' || text.front() == 'l' || text.front() == 'L')) {
    // "L" is stored as "l" because the floating argument is a double, and printf would read a long
    // double for "L". Only one length letter is taken, so the second letter of "ll" or "hh" fails
    // the test for a conversion letter below.
    c.length = text.front() == 'h' ? 'h' : 'l';
    text.remove_prefix(1);
  }
  if (text.empty() || !holds_any(text.substr(0, 1), "csdiuoxXeEfFgG"))
    return std::nullopt;
  c.letter = text.front();
  text.remove_prefix(1);
  return c;
}

// True when `literal` holds no conversion: every "%" is half of a "%%".
bool plain_literal(std::string_view literal) {
  for (auto percent = literal.find('%'); percent != std::string_view::npos;
       percent = literal.find('%', percent + 2)) {
    // A lone "%" at the very end is refused too. Stepping by two keeps pairs together: in "%%%"
    // the first two are a pair and the third stands alone.
    if (percent + 1 >= literal.size() || literal[percent + 1] != '%') return false;
  }
  return true;
}

std::optional<CompletedFormat> complete_full_form(std::string_view spec) {
  // The conversion is at the first "%" that is not half of a "%%".
  std::size_t percent = spec.find('%');
  // In "%%%d" the pair at 0 is skipped and the search resumes at 2, where "d" follows, so `before`
  // becomes "%%". A "%" at the end stops the loop as well; `rest` is then empty and
  // parse_conversion refuses it.
  while (percent != std::string_view::npos && percent + 1 < spec.size() &&
         spec[percent + 1] == '%')
    percent = spec.find('%', percent + 2);
  if (percent == std::string_view::npos) return std::nullopt;

  CompletedFormat format;
  format.before = spec.substr(0, percent);
  std::string_view rest = spec.substr(percent + 1);
  const auto conversion = parse_conversion(rest);
  if (!conversion || !plain_literal(rest)) return std::nullopt;
  format.conversion = *conversion;
  format.after = rest;
  return format;
}

// The formatter of a conversion that complete() accepted. A short-form
// floating conversion has no precision yet; it always gets one.
Formatter formatter_of(const Conversion& c, bool short_floating) {
  // to_chars knows no flags or width, so one of these is enough to need snprintf. An "l" does not
  // matter, since the argument's own type already carries the size.
  const bool plain = !c.left && !c.plus && !c.space && !c.alternate && !c.zero &&
                     c.width == Conversion::kNone && c.length != 'h';
  if (!plain) return Formatter::kPrintf;
  // Without a precision printf defaults to six decimals, and that case is left to snprintf. For a
  // short form the caller must set the precision before formatting, as kFixed or kScientific is
  // chosen here while it is still kNone.
  const bool has_precision = short_floating || c.precision != Conversion::kNone;
  switch (c.letter) {
    case 'f':
      return has_precision ? Formatter::kFixed : Formatter::kPrintf;
    case 'e':
      return has_precision ? Formatter::kScientific : Formatter::kPrintf;
    case 'd':
    case 'u':
      // A precision on an integer is a minimum number of digits, which to_chars cannot pad to.
      return c.precision == Conversion::kNone ? Formatter::kDecimal : Formatter::kPrintf;
    default:
      return Formatter::kPrintf;
  }
}

// The longest texts of the other to_chars forms fit in the fixed one's.
static_assert(kLongestToCharsText >= 1 + 1 + 1 + Conversion::kMaxField + 2 +
                                         std::numeric_limits<int>::digits10 +
                                         1);  // "-d.<99>e-308"
static_assert(kLongestToCharsText >=
              1 + std::numeric_limits<unsigned long>::digits10 + 1);

// `argument` must have exactly the type the conversion takes, because snprintf reads it by the
// format alone. `size` must not be 0, or strlen would read an unwritten buffer.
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
  // Starting as a failure makes snprintf the default: if none of the branches below runs, the
  // error is still set.
  std::to_chars_result printed{out, std::errc::value_too_large};
  // The choice has to be made at compile time, since to_chars has no overload taking a
  // chars_format for integers.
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

// "h" and "l" shift the class along the CF_ numbering, so those values must keep their order: "hd"
// is 4 - 2 = CF_SHORT, "lu" is 5 + 2 = CF_ULONG, "lf" is 8 + 1 = CF_DOUBLE. Letters in literal
// text count too: "%d bolt" holds an "l" and becomes CF_LONG, which complete then refuses because
// "%d" takes an int.
signed char classify(std::string_view spec) {
  // Which letters occur, in one pass; where and how often does not count.
  bool c = false, s = false, d_or_i = false, u = false, floating = false, h = false,
       l = false;
  for (const char letter : spec) {
    switch (letter) {
      case 'c':
        c = true;
        break;
      case 's':
        s = true;
        break;
      case 'd':
      case 'i':
        d_or_i = true;
        break;
      case 'u':
        u = true;
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
        floating = true;
        break;
      case 'h':
        h = true;
        break;
      case 'l':
      case 'L':
        l = true;
        break;
      default:
        break;
    }
  }
  // The order decides between competing letters: "c" wins over "s", and both over the numbers;
  // below, a later assignment overrides an earlier one, so floating wins over "u", and "u" over
  // "d".
  if (c) return CF_CHAR;
  if (s) return CF_STRING;
  int cls = -1;
  if (d_or_i) cls = CF_INT;
  if (u) cls = CF_UINT;
  if (floating) cls = CF_FLOAT;
  if (h) cls -= 2;
  if (l) cls += cls == CF_FLOAT ? 1 : 2;
  return static_cast<signed char>(cls);
}

std::size_t conversion_letter_position(std::string_view spec) {
  return spec.find_first_of(kFloatingLetters);
}

std::optional<CompletedFormat> complete(std::string_view spec, signed char cls) {
  if (cls < CF_CHAR || cls > CF_DOUBLE) return std::nullopt;
  // A "%%" counts as well, so "lf %%" is read as a full form and refused for lack of a conversion.
  const bool full_form = spec.find('%') != std::string_view::npos;

  std::optional<CompletedFormat> format;
  if (full_form) {
    format = complete_full_form(spec);
  } else if (cls == CF_FLOAT || cls == CF_DOUBLE) {
    // Needs `cls` to come from classify on this same `spec`: it gives CF_FLOAT or CF_DOUBLE only
    // when a floating letter occurs, so the position is valid. Text before the letter is dropped,
    // so "8.3lf" keeps neither width nor precision.
    const auto letter = conversion_letter_position(spec);
    format.emplace();
    format->conversion.letter = spec[letter];
    format->conversion.length = cls == CF_DOUBLE ? 'l' : '\0';
    format->after = spec.substr(letter + 1);
    format->short_floating = true;
  } else {
    // The conversion must open the specification here: "8ld mm" parses, while "No. 5d" fails at
    // "N".
    std::string_view rest = spec;
    if (const auto conversion = parse_conversion(rest)) {
      format.emplace();
      format->conversion = *conversion;
      format->after = rest;
    }
  }

  if (!format || !well_defined(format->conversion) ||
      taken_by(format->conversion) != handed_by(cls))
    return std::nullopt;
  format->conversion.formatter = formatter_of(format->conversion, format->short_floating);
  return format;
}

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

// Each flag is written at most once, however often the specification repeated it, so the longest
// result is 13 characters and a NUL, within kFormatSize. That holds for fields from 0 to 99, which
// a precision set by the caller must respect too, since put_field writes at most two digits.
void Conversion::format(char (&out)[kFormatSize]) const {
  std::size_t n = 0;
  auto put = [&](char c) { out[n++] = c; };
  auto put_field = [&](int field) {
    if (field >= 10) put(static_cast<char>('0' + field / 10));
    put(static_cast<char>('0' + field % 10));
  };
  put('%');
  if (left) put('-');
  if (plus) put('+');
  if (space) put(' ');
  if (alternate) put('#');
  if (zero) put('0');
  if (width != kNone) put_field(width);
  if (precision != kNone) {
    put('.');
    put_field(precision);
  }
  if (length != '\0') put(length);
  put(letter);
  out[n] = '\0';
}

}  // namespace valio
