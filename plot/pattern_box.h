// The box around a report's pattern, the bolt circle and every hole, which
// sets the size of both drawings (svg_drawing.h, dxf_drawing.h) and of their
// texts.
//
//   pattern_box(report of radius 2.5, holes of 0.5, centre (-1, 0))
//     -> {-3.5 - ..., ...}: the circle's box, widened by each hole's reach
//   box.size()   -> the larger side, or 1 for a pattern of no extent

#ifndef PLOT_PATTERN_BOX_H_
#define PLOT_PATTERN_BOX_H_

#include <algorithm>

#include "report/report_reader.h"

namespace plot {

struct Box {
  double min_x, max_x, min_y, max_y;

  // Widens the box to hold a disc of radius `reach` about (x, y).
  void add(double x, double y, double reach) {
    min_x = std::min(min_x, x - reach);
    max_x = std::max(max_x, x + reach);
    min_y = std::min(min_y, y - reach);
    max_y = std::max(max_y, y + reach);
  }
  double width() const { return max_x - min_x; }
  double height() const { return max_y - min_y; }
  // The larger side; 1 where both are 0 (one hole of diameter 0 at the
  // centre), so that a drawing still has a size.
  double size() const {
    const double larger = std::max(width(), height());
    return larger == 0.0 ? 1.0 : larger;
  }
};

Box pattern_box(const reports::Report& report);

}  // namespace plot

#endif  // PLOT_PATTERN_BOX_H_
