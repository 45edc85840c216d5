// The six answers that make boltcircle draw the measured pattern again: the
// hole count, the radius, the hole diameter, the angular offset and the
// centre's X and Y, as the calculator reads them (an empty line takes its
// default), each length and the angle with the report's four decimals.
//
// The fitted radius, offset and centre are rounded to four decimals; that
// value and its neighbours a unit of the fourth decimal up and down, each of
// the four, give 81 candidates, and each is run through the calculator's own
// geometry (calc/geometry.h) as the calculator would read its text. The
// candidate whose report reproduces the most measured coordinates exactly
// (as the report prints them, to four decimals, a zero's sign aside) wins;
// then the one with the least largest error; then the least sum of squared
// errors; then the one nearest the rounded fit.
//
//   8 holes on radius 2.5 at 22.5 degrees, centre (-1, 0), measured from the
//   report -> "8\n2.5000\n\n22.5000\n-1.0000\n0.0000\n"   (no diameter given)

#ifndef FIT_ANSWERS_H_
#define FIT_ANSWERS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "fit/circle_fit.h"
#include "fit/measurements.h"
#include "fit/pattern.h"

namespace fit {

// A length or an angle in ten-thousandths: 25000 is 2.5.
using TenThousandths = std::int64_t;

struct Answers {
  int holes = 0;
  TenThousandths radius = 0;
  TenThousandths offset = 0;  // [0, 3600000)
  TenThousandths x = 0;
  TenThousandths y = 0;
  // Of the measured coordinates, X and Y counted apart: how many the report
  // prints as measured, and the largest error of the report's coordinates.
  int reproduced = 0;
  double largest_error = 0;
};

Answers choose_answers(std::span<const Measured> points, const Circle& circle,
                       const Pattern& pattern);

// -3000 -> "-0.3000", 0 -> "0.0000".
std::string four_decimals(TenThousandths value);

// The six lines; `diameter` is written as given, or an empty line.
std::string answer_lines(const Answers& answers,
                         const std::optional<std::string>& diameter);

}  // namespace fit

#endif  // FIT_ANSWERS_H_
