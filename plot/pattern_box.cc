/*
 * Finds the extent of a report's pattern, starting from the bolt circle's square and growing it
 * hole by hole.
 */
#include "plot/pattern_box.h"

#include <cmath>

namespace plot {

Box pattern_box(const reports::Report& report) {
  // Without fabs, a radius of -40 about x -3 would put min_x at 37 and max_x at -43.
  const double radius = std::fabs(report.radius.value);
  const double hole_radius = std::fabs(report.hole_diameter.value) / 2;
  const double centre_x = report.x_offset.value;
  const double centre_y = report.y_offset.value;
  Box box{centre_x - radius, centre_x + radius, centre_y - radius, centre_y + radius};
  for (const reports::HoleRow& hole : report.holes)
    box.add(hole.x.value, hole.y.value, hole_radius);
  return box;
}

}  // namespace plot
