/*
 * Fixes the formula templates to the extended type, so callers see only doubles; the finiteness
 * check recomputes each hole instead of taking stored rows.
 */
#include "calc/geometry.h"

#include <cmath>

#include "calc/geometry_formulas.h"
#include "support/extended.h"

namespace calc {

Layout layout(const BoltCircle& circle) {
  return formulas::layout<support::extended>(circle);
}

Hole hole(const BoltCircle& circle, const Layout& layout, int index) {
  return formulas::hole<support::extended>(circle, layout, index);
}

bool finite(const BoltCircle& circle, const Layout& layout) {
  if (!std::isfinite(layout.step) || !std::isfinite(layout.spacing)) return false;
  // A negative count skips this loop, leaving only step and spacing checked.
  for (int i = 0; i < circle.holes; ++i) {
    const Hole h = hole(circle, layout, i);
    if (!std::isfinite(h.angle) || !std::isfinite(h.x) || !std::isfinite(h.y))
      return false;
  }
  return true;
}

}  // namespace calc
