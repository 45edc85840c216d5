// The measured hole centres, one "X Y" pair a line, as a DRO, a CMM or a
// hand with calipers writes them:
//
//   # flange 4711, from the left and bottom edges
//   61.2500  40.0000
//   40.0000  61.25      # hole B
//   -> {line 2, x 61.25, y 40, decimals 4}, {line 3, x 40, y 61.25, decimals 4}
//
// A number is an optional sign, digits and an optional fraction ("12",
// "-0.5", ".25", "3."), with at most kMostDecimals decimals and a magnitude
// below kLargest; it is read with std::from_chars, correctly rounded, the
// same on every host and in no locale. Blanks and tabs separate the two
// numbers and may lead and trail; "#" starts a comment to the line's end; a
// line may end in LF or CR LF, the last one in neither. Blank lines and
// comments are skipped.
//
// Failures, with the line number (from 1):
//   line 4: expected X and Y, two numbers, found "12.5"
//   line 4: expected X and Y, two numbers, found "12.5 3 7"
//   line 4: expected a number, found "1e3"            ("inf", "0x10", "1,5")
//   line 4: expected at most 12 decimals, found "0.1234567890123"
//   line 4: expected a magnitude below 1000000, found "1000000"
//   line 32770: more than 32767 holes, the most the calculator makes
//   line 65537: more than 65536 lines
//   line 901: more than 4194304 bytes           (at the line of the first
//                                                byte beyond them)
// The text found is quoted as host::quoted_excerpt quotes it: at most 48 bytes,
// then "...", controls and bytes that are not UTF-8 written as \xNN.

#ifndef FIT_MEASUREMENTS_H_
#define FIT_MEASUREMENTS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fit {

inline constexpr std::size_t kMostBytes = std::size_t{4} << 20;
inline constexpr int kMostLines = 65536;
inline constexpr int kMostHoles = 32767;
inline constexpr int kMostDecimals = 12;
inline constexpr double kLargest = 1e6;

struct Measured {
  int line = 0;  // from 1
  double x = 0;
  double y = 0;
};

struct Measurements {
  std::vector<Measured> holes;
  // The most decimals any number was written with: the input's resolution
  // is a unit of that decimal.
  int decimals = 0;
};

struct InputError {
  int line = 0;
  std::string message;
};

// The holes in `text`, or nothing with `error` set. A text longer than
// kMostBytes is refused.
std::optional<Measurements> read_measurements(std::string_view text, InputError& error);

}  // namespace fit

#endif  // FIT_MEASUREMENTS_H_
