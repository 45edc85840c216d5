// The geometry of a bolt circle: the angle between neighbouring holes, the
// clear spacing between their edges and each hole's position.
//
// Each formula runs at extended precision (support/extended.h, the same on every
// host) and is rounded to double once, where its value is stored: the report's
// rows depend on it. Four holes put hole 2 at X = -0.0000, since 90 degrees
// times the degree factor lands just past pi/2; six holes of diameter 1 on
// radius 1 touch with a spacing of about +2e-15 rather than overlap.
//
//   {5 holes, radius 1, diameter 0.5}: step 72, spacing 0.6756...
//   hole(circle, layout, 1): angle 72, X 0.3090..., Y 0.9511...

#ifndef CALC_GEOMETRY_H_
#define CALC_GEOMETRY_H_

#include <bit>
#include <cstdint>

#include "valio/valio.h"

namespace calc {

// The double nearest to 3.1415926535898 / 180: pi rounded to 13 decimals.
inline constexpr double kDegreeFactor =
    std::bit_cast<double>(std::uint64_t{0x3F91DF46A2529D44});
static_assert(kDegreeFactor == 0.017453292519943334);

struct BoltCircle {
  valio::cf_int_t holes = 5;
  double radius = 1.0;
  double hole_diameter = 0.5;
  double angular_offset = 0.0;  // degrees
  double x_offset = 0.0;
  double y_offset = 0.0;
};

struct Layout {
  double step;     // degrees between neighbouring holes
  double spacing;  // between their edges along the chord; negative: overlap
};

struct Hole {
  int number;    // from 1
  double angle;  // degrees, not reduced to 0..360
  double x;
  double y;
};

// The circle must have a hole count other than 0.
Layout layout(const BoltCircle& circle);

// Hole `index`, counting from 0.
Hole hole(const BoltCircle& circle, const Layout& layout, int index);

// True when the layout and every hole's angle and position are finite.
bool finite(const BoltCircle& circle, const Layout& layout);

}  // namespace calc

#endif  // CALC_GEOMETRY_H_
