// The reports the companions' benchmarks read: holes of 0.5 on a circle of
// radius 5000, so that every coordinate has its widest text at any count.
//
//   report_of(8)          -> the calculator's report of 8 holes
//   parsed(report_of(8))  -> that report read back

#ifndef BENCH_BENCH_REPORTS_H_
#define BENCH_BENCH_REPORTS_H_

#include <string>

#include "calc/geometry.h"
#include "report/report_reader.h"
#include "testing/test_reports.h"

namespace bench {

inline std::string report_of(int holes) {
  calc::BoltCircle circle;
  circle.holes = static_cast<valio::cf_int_t>(holes);
  circle.radius = 5000.0;
  circle.hole_diameter = 0.5;
  return test_support::report_text(circle);
}

inline reports::Report parsed(const std::string& text) {
  reports::ReadError error;
  return reports::read_report(text, error).value_or(reports::Report{});
}

}  // namespace bench

#endif  // BENCH_BENCH_REPORTS_H_
