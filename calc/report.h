// The report file: the circle's inputs and spacing, then one row per hole.
// Lines end in CR LF; the file ends with the last row's line end.
//
//   Kestramond specification:
//   Radius of bolt circle = 1.0000
//   ...
//   HOLE       ANGLE     X-COORD     Y-COORD
//
//      1      0.0000      1.0000      0.0000

#ifndef CALC_REPORT_H_
#define CALC_REPORT_H_

#include <cstdio>

#include "calc/geometry.h"

namespace calc {

// Writes the report to `file`; false when the stream reports a write error.
bool write_report(std::FILE* file, const BoltCircle& circle, const Layout& layout);

}  // namespace calc

#endif  // CALC_REPORT_H_
