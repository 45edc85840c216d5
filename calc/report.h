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

#include <string_view>

#include "calc/geometry.h"

namespace calc {

// Where the report's bytes go.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // Takes all of `bytes`; 0, or why not, as an errno value. Once a write has
  // failed the writer sends no more.
  virtual int write(std::string_view bytes) = 0;
};

// Writes the report to `sink`, in pieces of at most one line; 0, or the
// reason of the first write that failed, after which nothing more is sent.
int write_report(ReportSink& sink, const BoltCircle& circle, const Layout& layout);

}  // namespace calc

#endif  // CALC_REPORT_H_
