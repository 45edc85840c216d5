// The geometry's formulas over an arithmetic type `Real`, the extended format
// (support/extended.h): geometry.cc computes with `extended`, and the tests compare
// long double and soft_extended on a host where both are the x87 format.
//
// Each formula runs in `Real` and is rounded to double once, where its value
// is stored. The sine and cosine are calc/trig.h's, the same bits on every
// host.

#ifndef CALC_GEOMETRY_FORMULAS_H_
#define CALC_GEOMETRY_FORMULAS_H_

#include "calc/geometry.h"
#include "calc/trig.h"

namespace calc::formulas {

// Rounds an intermediate result to the double it is stored as.
template <class Real>
double stored(Real value) {
  return static_cast<double>(value);
}

template <class Real>
Layout layout(const BoltCircle& circle) {
  const Real full_circle = 360.0;
  const Real half = 0.5;
  const Real two = 2.0;
  const double step = stored(full_circle / circle.holes);
  const double half_angle = stored(step * half * Real{kDegreeFactor});
  const double spacing =
      stored(two * circle.radius * Real{sine(half_angle)} - circle.hole_diameter);
  return {step, spacing};
}

template <class Real>
Hole hole(const BoltCircle& circle, const Layout& layout, int index) {
  const double angle =
      stored(static_cast<Real>(index) * layout.step + circle.angular_offset);
  const double radians = stored(angle * Real{kDegreeFactor});
  const double y = stored(Real{circle.radius} * sine(radians) + circle.y_offset);
  const double x = stored(Real{circle.radius} * cosine(radians) + circle.x_offset);
  return {index + 1, angle, x, y};
}

}  // namespace calc::formulas

#endif  // CALC_GEOMETRY_FORMULAS_H_
