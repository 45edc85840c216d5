// The circle through measured points, by least squares on the distances
// (a geometric fit): Levenberg-Marquardt on the residuals d_i - R, where d_i
// is the distance of point i from the centre, started from the algebraic fit
// of Kasa (least squares on x^2 + y^2 + D x + E y + F). Both run on the
// points' coordinates less their mean and over their spread, so that a
// circle of radius 0.1 at x = 10000 is as well conditioned as one at the
// origin. Both are exact for exact points: three points give the circle
// through them.
//
//   (1, 0) (0, 1) (-1, 0) (0, -1)           -> centre (0, 0), radius 1,
//                                              residuals all 0
//   (3, 0) (0, 3) (-3, 0) (0, -3.3)         -> radius about 3.07, centre y
//                                              about -0.1
//
// Refused, with the line numbers of the points:
//   kTooFew      fewer than three points
//   kCoincident  two points at the same place: lines 3 and 7
//   kCollinear   points that lie on a straight line within half of
//                `resolution`: none is further than that from the least
//                squares line through them; or so nearly that the circle's
//                radius or a coordinate of its centre would reach
//                kLargestCircle
// Arithmetic: + - * / and sqrt on doubles only, in a fixed order, so that
// every host gives the same bits.

#ifndef FIT_CIRCLE_FIT_H_
#define FIT_CIRCLE_FIT_H_

#include <span>
#include <variant>
#include <vector>

#include "fit/measurements.h"

namespace fit {

inline constexpr double kLargestCircle = 1e9;

struct Circle {
  double x = 0;  // centre
  double y = 0;
  double radius = 0;
  // Each point's distance from the centre less the radius, in input order.
  std::vector<double> residuals;
  double rms = 0;  // of the residuals
};

struct CircleError {
  enum Kind { kTooFew, kCoincident, kCollinear } kind;
  int first_line = 0;  // the two coincident points' lines
  int second_line = 0;
};

// `resolution`: a unit of the input's last decimal.
std::variant<Circle, CircleError> fit_circle(std::span<const Measured> points,
                                             double resolution);

}  // namespace fit

#endif  // FIT_CIRCLE_FIT_H_
