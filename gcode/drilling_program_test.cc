#include "gcode/drilling_program.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "report/report_reader.h"
#include "testing/test_reports.h"

namespace gcode {
namespace {

using reports::Report;

Report report_of(const std::string& text) {
  reports::ReadError error;
  std::optional<Report> report = reports::read_report(text, error);
  EXPECT_TRUE(report) << error.line << ": " << error.message;
  return report.value_or(Report{});
}

Report report_of(const calc::BoltCircle& circle) {
  return report_of(test_support::report_text(circle));
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string program_of(const Report& report, const DrillingOptions& options) {
  std::variant<std::string, ProgramError> program =
      write_program(report, options, BOLTCIRCLE_VERSION);
  if (const ProgramError* error = std::get_if<ProgramError>(&program)) {
    ADD_FAILURE() << error->message;
    return {};
  }
  return std::get<std::string>(program);
}

constexpr DrillingOptions kInch = {.unit = Unit::kInch,
                                   .depth = -3'000,
                                   .retract = 1'000,
                                   .clearance = 5'000,
                                   .feed = 50'000};

TEST(GcodeDrillingProgramTest, TheSessionDrilledWithG81InInches) {
  EXPECT_EQ(program_of(report_of(test_support::kSession), kInch),
            "%\n"
            "(boltcircle-gcode " BOLTCIRCLE_VERSION
            ": 8 holes drilled with G81, in inches)\n"
            "(radius of bolt circle 2.5000)\n"
            "(bolt hole diameter 0.5000)\n"
            "(spacing between hole edges 1.4134)\n"
            "(angular offset of first hole 22.5000 deg)\n"
            "(X offset of bolt circle center -1.0000)\n"
            "(Y offset of bolt circle center 0.0000)\n"
            "(depth -0.3000 retract 0.1000 clearance 0.5000 feed 5.0000)\n"
            "G17 G90 G94 G54 G20\n"
            "G0 Z0.5000\n"
            "G98 G81 X1.3097 Y0.9567 Z-0.3000 R0.1000 F5.0000 (hole 1)\n"
            "X-0.0433 Y2.3097 (hole 2)\n"
            "X-1.9567 Y2.3097 (hole 3)\n"
            "X-3.3097 Y0.9567 (hole 4)\n"
            "X-3.3097 Y-0.9567 (hole 5)\n"
            "X-1.9567 Y-2.3097 (hole 6)\n"
            "X-0.0433 Y-2.3097 (hole 7)\n"
            "X1.3097 Y-0.9567 (hole 8)\n"
            "G80\n"
            "G0 Z0.5000\n"
            "M5\n"
            "M30\n"
            "%\n");
}

TEST(GcodeDrillingProgramTest, EachCycleDrillsEveryHoleAtTheReportsText) {
  // Negative offsets and angles beyond 360 degrees.
  const Report report = report_of(calc::BoltCircle{.holes = 5,
                                                   .radius = 40,
                                                   .hole_diameter = 6,
                                                   .angular_offset = 400,
                                                   .x_offset = -120.25,
                                                   .y_offset = -35.5});
  ASSERT_EQ(report.holes.size(), 5u);
  const struct {
    Cycle cycle;
    std::optional<TenThousandths> peck;
    const char* first_hole;  // the first hole's block, then its following lines
    std::vector<std::string> after_each_hole;
    bool cancels;  // G80 and a last retract
  } kCases[] = {
      {Cycle::kG81,
       {},
       "G98 G81 X{x} Y{y} Z-8.0000 R2.0000 F120.0000 (hole 1)",
       {},
       true},
      {Cycle::kG83,
       15'000,
       "G98 G83 X{x} Y{y} Z-8.0000 R2.0000 Q1.5000 F120.0000 (hole 1)",
       {},
       true},
      {Cycle::kG73,
       5'000,
       "G98 G73 X{x} Y{y} Z-8.0000 R2.0000 Q0.5000 F120.0000 (hole 1)",
       {},
       true},
      {Cycle::kMoves,
       {},
       "G0 X{x} Y{y} (hole 1)",
       {"G0 Z2.0000", "G1 Z-8.0000 F120.0000", "G0 Z10.0000"},
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.first_hole);
    const DrillingOptions options = {.cycle = c.cycle,
                                     .depth = -80'000,
                                     .retract = 20'000,
                                     .clearance = 100'000,
                                     .feed = 1'200'000,
                                     .peck = c.peck};
    ASSERT_EQ(check_options(options), std::nullopt);
    const std::vector<std::string> lines = lines_of(program_of(report, options));
    ASSERT_GT(lines.size(), 12u);
    EXPECT_EQ(lines[9], "G17 G90 G94 G54 G21");
    EXPECT_EQ(lines[10], "G0 Z10.0000");
    std::size_t at = 11;
    for (const reports::HoleRow& hole : report.holes) {
      SCOPED_TRACE(hole.number);
      std::string block =
          hole.number == 1 || c.cycle == Cycle::kMoves
              ? test_support::replaced(
                    test_support::replaced(c.first_hole, "{x}", hole.x.text), "{y}",
                    hole.y.text)
              : "X" + hole.x.text + " Y" + hole.y.text + " (hole 1)";
      block = test_support::replaced(block, "(hole 1)",
                                     "(hole " + std::to_string(hole.number) + ")");
      ASSERT_LT(at, lines.size());
      EXPECT_EQ(lines[at++], block);
      for (const std::string& line : c.after_each_hole) {
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at++], line);
      }
    }
    const std::vector<std::string> kEnd = {"G80", "G0 Z10.0000", "M5", "M30", "%"};
    const std::vector<std::string> end(lines.begin() + static_cast<std::ptrdiff_t>(at),
                                       lines.end());
    EXPECT_EQ(end,
              std::vector<std::string>(kEnd.begin() + (c.cancels ? 0 : 2), kEnd.end()));
  }
  EXPECT_EQ(report.holes[4].angle.text, "688.0000");
}

TEST(GcodeDrillingProgramTest, ToolSpindleAndCoolantComeBeforeTheFirstMove) {
  DrillingOptions options = kInch;
  options.tool = 12;
  options.speed = 12'505'000;  // 1250.5
  options.coolant = true;
  const std::vector<std::string> lines =
      lines_of(program_of(report_of(calc::BoltCircle{.holes = 1}), options));
  const std::vector<std::string> head(lines.begin() + 9, lines.begin() + 16);
  const std::string first_hole =
      "G98 G81 X1.0000 Y0.0000 Z-0.3000 R0.1000 F5.0000 (hole 1)";
  EXPECT_EQ(head,
            (std::vector<std::string>{"G17 G90 G94 G54 G20", "T12 M6", "G43 H12",
                                      "S1250.5 M3", "M8", "G0 Z0.5000", first_hole}));
  const std::vector<std::string> end(lines.end() - 6, lines.end());
  EXPECT_EQ(end, (std::vector<std::string>{"G80", "G0 Z0.5000", "M9", "M5", "M30", "%"}));
  options.speed = 12'000'000;
  EXPECT_EQ(lines_of(program_of(report_of(calc::BoltCircle{.holes = 1}), options))[12],
            "S1200 M3");
}

// Every comment is one pair of parentheses at the line's end, holding only
// this program's own words and the report's digits.
void expect_safe_lines(const std::string& program) {
  for (const std::string& line : lines_of(program)) {
    SCOPED_TRACE(line.substr(0, 80));
    EXPECT_LE(line.size(), kLongestLine);
    const std::size_t open = line.find('(');
    if (open == std::string::npos) {
      EXPECT_EQ(line.find(')'), std::string::npos);
      continue;
    }
    EXPECT_EQ(line.find(')'), line.size() - 1);
    const std::string inside = line.substr(open + 1, line.size() - open - 2);
    EXPECT_EQ(inside.find_first_not_of("abcdefghijklmnopqrstuvwxyzGXY0123456789 .,:-+"),
              std::string::npos)
        << inside;
  }
}

TEST(GcodeDrillingProgramTest, TheWidestHeadStaysWithinTheLongestLine) {
  // Head numbers as wide as a double prints (-DBL_MAX: 315 characters), and
  // holes that a machine reaches.
  const std::string rows = test_support::report_text(calc::BoltCircle{.holes = 3});
  const Report report = report_of(test_support::widest_head_text() +
                                  rows.substr(rows.find("Y-COORD\r\n\r\n") + 11));
  ASSERT_EQ(report.holes.size(), 3u);
  ASSERT_EQ(report.radius.text.size(), reports::kWidestReportNumber);
  for (const Cycle cycle : {Cycle::kG81, Cycle::kG83, Cycle::kG73, Cycle::kMoves}) {
    DrillingOptions options = {.cycle = cycle,
                               .depth = -9'999'999'999,
                               .retract = 9'999'999'998,
                               .clearance = 9'999'999'999,
                               .feed = 9'999'999'999,
                               .speed = 9'999'999'999,
                               .tool = kHighestTool,
                               .coolant = true};
    if (cycle == Cycle::kG83 || cycle == Cycle::kG73) options.peck = 9'999'999'999;
    ASSERT_EQ(check_options(options), std::nullopt);
    const std::string program = program_of(report, options);
    expect_safe_lines(program);
    EXPECT_NE(program.find("(radius of bolt circle about -1.7977e+308)\n"),
              std::string::npos);
  }
  // A number that fits is shown as the report prints it.
  const std::string fits = std::string(kWidestShownNumber - 5, '9') + ".0000";
  const std::string program =
      program_of(report_of(test_support::replaced(rows, "Radius of bolt circle = 1.0000",
                                                  "Radius of bolt circle = " + fits)),
                 kInch);
  expect_safe_lines(program);
  EXPECT_NE(program.find("(radius of bolt circle " + fits + ")\n"), std::string::npos);
}

TEST(GcodeDrillingProgramTest, RefusesHolesBeyondAnyMachineAndReportsWithoutHoles) {
  const struct {
    calc::BoltCircle circle;
    int hole;  // 0: no program error
    const char* message;
  } kCases[] = {
      {{.holes = 4, .radius = 1000, .x_offset = 999'000},
       1,
       "hole 1: X 1000000.0000 is 1000000 or more in magnitude, beyond any machine"},
      {{.holes = 4, .radius = 1000, .y_offset = -999'000},
       4,
       "hole 4: Y -1000000.0000 is 1000000 or more in magnitude, beyond any machine"},
      {{.holes = 2, .radius = 1e300},
       1,
       "hole 1: X about 1.0000e+300 is 1000000 or more in magnitude, beyond any "
       "machine"},
      {{.holes = -3}, 0, "the report holds no holes to drill"},
      // Just below the limit on both axes and both signs.
      {{.holes = 4, .radius = 999.9999, .x_offset = 999'000, .y_offset = -999'000},
       -1,
       nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message != nullptr ? c.message : "just below");
    const Report report = report_of(c.circle);
    const auto program = write_program(report, kInch, BOLTCIRCLE_VERSION);
    if (c.message == nullptr) {
      ASSERT_TRUE(std::holds_alternative<std::string>(program));
      const std::string& text = std::get<std::string>(program);
      EXPECT_NE(text.find("G98 G81 X999999.9999 Y-999000.0000 "), std::string::npos);
      EXPECT_NE(text.find("X999000.0000 Y-999999.9999 (hole 4)"), std::string::npos);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<ProgramError>(program));
    const ProgramError& error = std::get<ProgramError>(program);
    EXPECT_EQ(error.kind,
              c.hole == 0 ? ProgramError::kNoHoles : ProgramError::kCoordinateTooLarge);
    EXPECT_EQ(error.hole, c.hole);
    EXPECT_EQ(error.message, c.message);
  }
}

TEST(GcodeDrillingProgramTest, OptionsThatCannotDrillAreNamed) {
  const DrillingOptions mm = {.depth = -50'000,
                              .retract = default_retract(Unit::kMillimetre),
                              .clearance = default_clearance(Unit::kMillimetre),
                              .feed = 1'000'000};
  const struct {
    const char* what;
    DrillingOptions options;
    const char* fault;  // nullptr: they drill
  } kCases[] = {
      {"the defaults", mm, nullptr},
      {"depth at the retract plane",
       {.depth = 20'000, .retract = 20'000, .clearance = 100'000, .feed = 1},
       "the depth 2.0000 is not below the retract plane 2.0000"},
      {"retract at the clearance",
       {.depth = -1, .retract = 5'000, .clearance = 5'000, .feed = 1},
       nullptr},
      {"retract above the clearance",
       {.depth = -1, .retract = 5'001, .clearance = 5'000, .feed = 1},
       "the retract plane 0.5001 is above the clearance 0.5000"},
      {"no feed",
       {.depth = -1, .retract = 0, .clearance = 1, .feed = 0},
       "--feed must be above zero"},
      {"a negative feed",
       {.depth = -1, .retract = 0, .clearance = 1, .feed = -5},
       "--feed must be above zero"},
      {"g83 without a peck",
       {.cycle = Cycle::kG83, .depth = -1, .clearance = 1, .feed = 1},
       "--cycle g83 needs --peck, the depth of each peck"},
      {"g73 without a peck",
       {.cycle = Cycle::kG73, .depth = -1, .clearance = 1, .feed = 1},
       "--cycle g73 needs --peck, the depth of each peck"},
      {"a zero peck",
       {.cycle = Cycle::kG83, .depth = -1, .clearance = 1, .feed = 1, .peck = 0},
       "--peck must be above zero"},
      {"a negative peck",
       {.cycle = Cycle::kG73, .depth = -1, .clearance = 1, .feed = 1, .peck = -1},
       "--peck must be above zero"},
      {"a peck for g81",
       {.depth = -1, .clearance = 1, .feed = 1, .peck = 1},
       "--peck is for --cycle g83 and g73 only"},
      {"a peck for moves",
       {.cycle = Cycle::kMoves, .depth = -1, .clearance = 1, .feed = 1, .peck = 1},
       "--peck is for --cycle g83 and g73 only"},
      {"a zero speed",
       {.depth = -1, .clearance = 1, .feed = 1, .speed = 0},
       "--speed must be above zero"},
      {"tool 0",
       {.depth = -1, .clearance = 1, .feed = 1, .tool = 0},
       "--tool is a number from 1 to 99999"},
      {"tool 100000",
       {.depth = -1, .clearance = 1, .feed = 1, .tool = 100'000},
       "--tool is a number from 1 to 99999"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::string> fault = check_options(c.options);
    if (c.fault == nullptr) {
      EXPECT_EQ(fault, std::nullopt);
    } else {
      EXPECT_EQ(fault, std::optional<std::string>(c.fault));
    }
  }
  EXPECT_EQ(default_retract(Unit::kInch), 1'000);
  EXPECT_EQ(default_clearance(Unit::kInch), 5'000);
  EXPECT_EQ(mm.retract, 20'000);
  EXPECT_EQ(mm.clearance, 100'000);
}

}  // namespace
}  // namespace gcode
