// Reports for the tests and the benchmarks, written by the calculator's own
// report writer.
//
//   report_text({.holes = 8, .radius = 2.5, .angular_offset = 22.5, .x_offset = -1})
//     -> "Kestramond specification:\r\nRadius of bolt circle = 2.5000\r\n..."

#ifndef TESTING_TEST_REPORTS_H_
#define TESTING_TEST_REPORTS_H_

#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "calc/geometry.h"
#include "calc/report.h"
#include "calc/report_internal.h"
#include "testing/files.h"

namespace test_support {

// The README's session: eight holes on radius 2.5, the first at 22.5 degrees,
// the centre at x = -1.
inline constexpr calc::BoltCircle kSession = {
    .holes = 8, .radius = 2.5, .angular_offset = 22.5, .x_offset = -1.0};

// The report of `circle` with `layout`, which need not be the circle's own:
//   report_text({.holes = 0, .radius = -DBL_MAX}, {.step = 0, .spacing = -DBL_MAX})
inline std::string report_text(const calc::BoltCircle& circle,
                               const calc::Layout& layout) {
  std::FILE* file = scratch_file();
  if (file == nullptr) return {};
  calc::write_report(file, circle, layout);
  std::rewind(file);
  std::string text;
  char block[4096];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
  std::fclose(file);
  return text;
}

inline std::string report_text(const calc::BoltCircle& circle) {
  return report_text(circle, calc::layout(circle));
}

// The longest report, every line as wide as the report writer writes that
// line: the head of a circle whose six numbers are all -DBL_MAX, then the rows
// of 32767 holes whose angle, X and Y are -DBL_MAX (a radius of 0 keeps them
// there). No one circle's report is as long: a radius of -DBL_MAX would take
// its holes beyond the range of a double.
inline std::string widest_head_text() {
  constexpr double kLowest = -std::numeric_limits<double>::max();
  return report_text({.holes = 0,
                      .radius = kLowest,
                      .hole_diameter = kLowest,
                      .angular_offset = kLowest,
                      .x_offset = kLowest,
                      .y_offset = kLowest},
                     {.step = 0, .spacing = kLowest});
}
inline std::string widest_rows_text() {
  constexpr double kLowest = -std::numeric_limits<double>::max();
  const std::string report = report_text({.holes = 32767,
                                          .radius = 0,
                                          .angular_offset = kLowest,
                                          .x_offset = kLowest,
                                          .y_offset = kLowest});
  constexpr std::string_view kColumnHeads = "Y-COORD\r\n\r\n";
  const std::size_t heads = report.find(kColumnHeads);
  return heads == std::string::npos ? "" : report.substr(heads + kColumnHeads.size());
}
inline std::string longest_report_text() {
  return widest_head_text() + widest_rows_text();
}

// `text` with its first `from` replaced by `to`.
inline std::string replaced(std::string text, const std::string& from,
                            const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// `text` with every CR LF made LF.
inline std::string lf_only(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

}  // namespace test_support

#endif  // TESTING_TEST_REPORTS_H_
