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

#ifndef VALIO_FORMAT_SPEC_H_
#define VALIO_FORMAT_SPEC_H_

#include <optional>
#include <string_view>

namespace valio {

// The conversion class by the letters `spec` holds, without any message.
signed char classify(std::string_view spec);

// The first of "eEfFgG" in `spec`, or npos.
std::size_t conversion_letter_position(std::string_view spec);

// One printf conversion, in the canonical form that valio hands the formatter.
struct Conversion {
  static constexpr int kMaxField = 99;  // largest width or precision accepted
  static constexpr int kNone = -1;

  bool left = false, plus = false, space = false, alternate = false, zero = false;
  int width = kNone;
  int precision = kNone;
  char length = '\0';  // '\0', 'h' or 'l'
  char letter = '\0';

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
