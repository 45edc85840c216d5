#include "calc/geometry.h"

#include <cmath>

namespace calc {
namespace {

constexpr extended kFullCircle = 360.0;
constexpr extended kHalf = 0.5;
constexpr extended kTwo = 2.0;

// Rounds an intermediate result to the double it is stored as.
double stored(extended value) {
  return static_cast<double>(value);
}

}  // namespace

Layout layout(const BoltCircle& circle) {
  const double step = stored(kFullCircle / circle.holes);
  const double half_angle = stored(step * kHalf * extended{kDegreeFactor});
  const double spacing = stored(kTwo * circle.radius * extended{std::sin(half_angle)} -
                                circle.hole_diameter);
  return {step, spacing};
}

Hole hole(const BoltCircle& circle, const Layout& layout, int index) {
  const double angle =
      stored(static_cast<extended>(index) * layout.step + circle.angular_offset);
  const double radians = stored(angle * extended{kDegreeFactor});
  const double y = stored(extended{circle.radius} * std::sin(radians) + circle.y_offset);
  const double x = stored(extended{circle.radius} * std::cos(radians) + circle.x_offset);
  return {index + 1, angle, x, y};
}

bool finite(const BoltCircle& circle, const Layout& layout) {
  if (!std::isfinite(layout.step) || !std::isfinite(layout.spacing)) return false;
  for (int i = 0; i < circle.holes; ++i) {
    const Hole h = hole(circle, layout, i);
    if (!std::isfinite(h.angle) || !std::isfinite(h.x) || !std::isfinite(h.y))
      return false;
  }
  return true;
}

}  // namespace calc
