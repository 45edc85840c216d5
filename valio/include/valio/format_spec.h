// Format specifications: their conversion class, and the completed printf
// format they stand for, taken apart so that nothing of the caller's text is
// ever handed to the formatter as a format.
//
//   classify("lf")    -> CF_DOUBLE          classify("%d items") -> CF_STRING
//   complete("8ld", CF_LONG)       -> {"", %8ld, ""}
//   complete("lf mm", CF_DOUBLE)   -> {"", %.?lf, " mm"}   (precision from ndec)
//   complete("No. %5d", CF_INT)    -> {"No. ", %5d, ""}
//   complete("%d items", CF_STRING) -> none: "%d" does not take a text
//   complete("%d %d", CF_INT)       -> none: two conversions
//
// A completed conversion names its formatter: std::to_chars for the forms
// where it prints the same bytes as printf, snprintf for every other one.
//   "%.4lf", "%.0f", short-form "lf" and "f"  -> Formatter::kFixed
//   "%.2le", "%.9e", short-form "le" and "e"  -> Formatter::kScientific
//   "%d", "%ld", "%u", "%lu", short-form "d"   -> Formatter::kDecimal
//   "%lf", "%8.3lf", "%+.2e", "%.3lE", "%5d", "%hd", "%i"  -> Formatter::kPrintf
//
// Everything here but the formatting itself is constexpr: the same rules classify
// and refuse a specification at run time and, for the typed calls of
// valio/valio.h, at compile time.

#ifndef VALIO_FORMAT_SPEC_H_
#define VALIO_FORMAT_SPEC_H_

#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

#include "valio/classes.h"

namespace valio {

// The conversion class by the letters `spec` holds, without any message.
constexpr signed char classify(std::string_view spec);

// The first of "eEfFgG" in `spec`, or npos.
constexpr std::size_t conversion_letter_position(std::string_view spec) {
  return spec.find_first_of("eEfFgG");
}

// How a conversion is formatted. to_chars writes what printf writes for
// "%.<n>f" and "%.<n>e" (the same exactly rounded digits, an exponent of at
// least two digits, "inf", "nan" and "-nan" with the value's sign, "-0" for
// negative zero) and for "%d" and "%u" without flags or width.
enum class Formatter : unsigned char {
  kPrintf,      // snprintf with the conversion's format
  kFixed,       // "%.<precision>f", with or without "l"
  kScientific,  // "%.<precision>e", with or without "l"
  kDecimal,     // "%d", "%u", with or without "l"
};

// One printf conversion, in the canonical form that valio hands the formatter.
struct Conversion {
  static constexpr int kMaxField = 99;  // largest width or precision accepted
  static constexpr int kNone = -1;

  bool left = false, plus = false, space = false, alternate = false, zero = false;
  int width = kNone;
  int precision = kNone;
  char length = '\0';  // '\0', 'h' or 'l'
  char letter = '\0';
  Formatter formatter = Formatter::kPrintf;

  // Writes the printf format of this conversion ("%-+8.3ld" at the longest)
  // into `out`.
  static constexpr std::size_t kFormatSize = 20;
  void format(char (&out)[kFormatSize]) const;
};

// A completed format: literal text in front, the conversion, literal text
// behind. Literal text is a view into the caller's specification, where "%%"
// stands for one "%".
struct CompletedFormat {
  std::string_view before;
  Conversion conversion;
  std::string_view after;
  bool short_floating = false;  // decimals still to be found by ndec
};

// The completed format of `spec` for class `cls` (as classify gives it), or
// none when it is not exactly one conversion taking the class's argument.
// A short-form floating specification keeps only its conversion letter and
// the text after it; its precision is left for the caller to set.
constexpr std::optional<CompletedFormat> complete(std::string_view spec, signed char cls);

// The text of `argument` under `conversion` (the argument it takes, as
// complete() checked), written into `out` and terminated by a NUL, as
// snprintf writes it; its length up to the first NUL. A text longer than
// `size` - 1 is cut, as snprintf cuts it.
//   "%.2lf", 2.675 -> "2.67"      "%.0le", 25.0 -> "2e+01"     "%ld", -42L -> "-42"
//   "%.3f", -0.0 -> "-0.000"      "%.1e", -NaN -> "-nan"       "%5d", 7 -> "    7"
std::size_t format_argument(const Conversion& conversion, int argument, char* out,
                            std::size_t size);
std::size_t format_argument(const Conversion& conversion, unsigned argument, char* out,
                            std::size_t size);
std::size_t format_argument(const Conversion& conversion, long argument, char* out,
                            std::size_t size);
std::size_t format_argument(const Conversion& conversion, unsigned long argument,
                            char* out, std::size_t size);
std::size_t format_argument(const Conversion& conversion, double argument, char* out,
                            std::size_t size);

// The longest text a to_chars form writes, without its NUL: -DBL_MAX under
// "%.99f": the sign, the integer digits, the point and the decimals.
inline constexpr std::size_t kLongestToCharsText =
    1 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + Conversion::kMaxField;

// Calls `put` for each run of `literal` with every "%%" as "%".
template <typename Put>
void for_each_literal_run(std::string_view literal, Put put) {
  for (auto percent = literal.find('%'); percent != std::string_view::npos;
       percent = literal.find('%')) {
    put(literal.substr(0, percent + 1));
    literal.remove_prefix(percent + 2);
  }
  if (!literal.empty()) put(literal);
}

// The rules behind classify and complete.
namespace format_spec_detail {

constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// What travels to the formatter: the argument a class hands over, or the one
// a conversion takes.
enum class Argument { kInt, kUInt, kLong, kULong, kDouble, kText };

constexpr Argument handed_by(signed char cls) {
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

constexpr std::optional<Argument> taken_by(const Conversion& c) {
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
constexpr bool well_defined(const Conversion& c) {
  const bool text_or_char = c.letter == 'c' || c.letter == 's';
  if (text_or_char && (c.zero || c.length != '\0')) return false;
  if (c.letter == 'c' && c.precision != Conversion::kNone) return false;
  if (c.alternate &&
      (text_or_char || c.letter == 'd' || c.letter == 'i' || c.letter == 'u'))
    return false;
  return true;
}

// Reads at most two decimal digits; more is refused.
constexpr bool read_field(std::string_view& text, int& field) {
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
constexpr std::optional<Conversion> parse_conversion(std::string_view& text) {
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
        continue;
    }
    text.remove_prefix(1);
  }
  if (!text.empty() && is_digit(text.front())) {
    if (!read_field(text, c.width)) return std::nullopt;
  }
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    if (!read_field(text, c.precision)) return std::nullopt;
  }
  if (!text.empty() &&
      (text.front() == 'h' || text.front() == 'l' || text.front() == 'L')) {
    c.length = text.front() == 'h' ? 'h' : 'l';
    text.remove_prefix(1);
  }
  constexpr std::string_view kLetters = "csdiuoxXeEfFgG";
  if (text.empty() || kLetters.find(text.front()) == std::string_view::npos)
    return std::nullopt;
  c.letter = text.front();
  text.remove_prefix(1);
  return c;
}

// True when `literal` holds no conversion: every "%" is half of a "%%".
constexpr bool plain_literal(std::string_view literal) {
  for (auto percent = literal.find('%'); percent != std::string_view::npos;
       percent = literal.find('%', percent + 2)) {
    if (percent + 1 >= literal.size() || literal[percent + 1] != '%') return false;
  }
  return true;
}

constexpr std::optional<CompletedFormat> complete_full_form(std::string_view spec) {
  // The conversion is at the first "%" that is not half of a "%%".
  std::size_t percent = spec.find('%');
  while (percent != std::string_view::npos && percent + 1 < spec.size() &&
         spec[percent + 1] == '%')
    percent = spec.find('%', percent + 2);
  if (percent == std::string_view::npos) return std::nullopt;

  std::string_view rest = spec.substr(percent + 1);
  const auto conversion = parse_conversion(rest);
  if (!conversion || !plain_literal(rest)) return std::nullopt;
  return CompletedFormat{spec.substr(0, percent), *conversion, rest};
}

}  // namespace format_spec_detail

constexpr signed char classify(std::string_view spec) {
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

namespace format_spec_detail {

// The formatter of a conversion that complete() accepted. A short-form
// floating conversion has no precision yet; it always gets one.
constexpr Formatter formatter_of(const Conversion& c, bool short_floating) {
  const bool plain = !c.left && !c.plus && !c.space && !c.alternate && !c.zero &&
                     c.width == Conversion::kNone && c.length != 'h';
  if (!plain) return Formatter::kPrintf;
  const bool has_precision = short_floating || c.precision != Conversion::kNone;
  switch (c.letter) {
    case 'f':
      return has_precision ? Formatter::kFixed : Formatter::kPrintf;
    case 'e':
      return has_precision ? Formatter::kScientific : Formatter::kPrintf;
    case 'd':
    case 'u':
      return c.precision == Conversion::kNone ? Formatter::kDecimal : Formatter::kPrintf;
    default:
      return Formatter::kPrintf;
  }
}

}  // namespace format_spec_detail

constexpr std::optional<CompletedFormat> complete(std::string_view spec,
                                                  signed char cls) {
  using namespace format_spec_detail;
  if (cls < CF_CHAR || cls > CF_DOUBLE) return std::nullopt;
  const bool full_form = spec.find('%') != std::string_view::npos;

  std::optional<CompletedFormat> format;
  if (full_form) {
    format = complete_full_form(spec);
  } else if (cls == CF_FLOAT || cls == CF_DOUBLE) {
    const auto letter = conversion_letter_position(spec);
    CompletedFormat short_form;
    short_form.conversion.letter = spec[letter];
    short_form.conversion.length = cls == CF_DOUBLE ? 'l' : '\0';
    short_form.after = spec.substr(letter + 1);
    short_form.short_floating = true;
    format = short_form;
  } else {
    std::string_view rest = spec;
    if (const auto conversion = parse_conversion(rest))
      format = CompletedFormat{{}, *conversion, rest};
  }

  if (!format || !well_defined(format->conversion) ||
      taken_by(format->conversion) != handed_by(cls))
    return std::nullopt;
  format->conversion.formatter = formatter_of(format->conversion, format->short_floating);
  return format;
}

}  // namespace valio

#endif  // VALIO_FORMAT_SPEC_H_
