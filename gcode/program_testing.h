// Reports and programs for the drilling program's tests: the calculator's
// own report of a circle, read back, and its program, with a failure of the
// test where either cannot be made.
//
//   program_of(report_of(test_support::kSession), options) -> the program

#ifndef GCODE_PROGRAM_TESTING_H_
#define GCODE_PROGRAM_TESTING_H_

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "gcode/drilling_program.h"
#include "report/report_reader.h"
#include "testing/test_reports.h"

namespace test_support {

inline reports::Report report_of(const std::string& text) {
  reports::ReadError error;
  std::optional<reports::Report> report = reports::read_report(text, error);
  EXPECT_TRUE(report) << error.line << ": " << error.message;
  return report.value_or(reports::Report{});
}

inline reports::Report report_of(const calc::BoltCircle& circle) {
  return report_of(test_support::report_text(circle));
}

inline std::string program_of(const reports::Report& report,
                              const gcode::DrillingOptions& options) {
  std::variant<std::string, gcode::ProgramError> program =
      gcode::write_program(report, options, BOLTCIRCLE_VERSION);
  if (const gcode::ProgramError* error = std::get_if<gcode::ProgramError>(&program)) {
    ADD_FAILURE() << error->message;
    return {};
  }
  return std::get<std::string>(program);
}

}  // namespace test_support

#endif  // GCODE_PROGRAM_TESTING_H_
