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

#ifndef VALIO_FORMAT_SPEC_H_
#define VALIO_FORMAT_SPEC_H_

#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

namespace valio {

// The conversion class by the letters `spec` holds, without any message.
signed char classify(std::string_view spec);

// The first of "eEfFgG" in `spec`, or npos.
std::size_t conversion_letter_position(std::string_view spec);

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
std::optional<CompletedFormat> complete(std::string_view spec, signed char cls);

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

}  // namespace valio

#endif  // VALIO_FORMAT_SPEC_H_
