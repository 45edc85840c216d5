// Reports for the tests and the benchmarks, written by the calculator's own
// report writer.
//
//   report_text({.holes = 8, .radius = 2.5, .angular_offset = 22.5, .x_offset = -1})
//     -> "Kestramond specification:\r\nRadius of bolt circle = 2.5000\r\n..."

#ifndef TESTING_TEST_REPORTS_H_
#define TESTING_TEST_REPORTS_H_

#include <cstdio>
#include <string>

#include "calc/geometry.h"
#include "calc/report.h"
#include "calc/report_internal.h"
#include "testing/files.h"

namespace test_support {

// The README's session: eight holes on radius 2.5, the first at 22.5 degrees,
// the centre at x = -1.
inline constexpr calc::BoltCircle kSession = {
    .holes = 8, .radius = 2.5, .angular_offset = 22.5, .x_offset = -1.0};

inline std::string report_text(const calc::BoltCircle& circle) {
  std::FILE* file = scratch_file();
  if (file == nullptr) return {};
  calc::write_report(file, circle, calc::layout(circle));
  std::rewind(file);
  std::string text;
  char block[4096];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
  std::fclose(file);
  return text;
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
