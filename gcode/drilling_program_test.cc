#include "gcode/drilling_program.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "gcode/control.h"
#include "gcode/program_testing.h"
#include "report/report_reader.h"
#include "testing/files.h"
#include "testing/test_reports.h"

namespace gcode {
namespace {

using reports::Report;
using test_support::program_of;
using test_support::report_of;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

constexpr DrillingOptions kInch = {.unit = Unit::kInch,
                                   .depth = -3'000,
                                   .retract = 1'000,
                                   .clearance = 5'000,
                                   .feed = 50'000,
                                   .speed = 12'000'000};

TEST(GcodeDrillingProgramTest, TheSessionDrilledWithG81InInches) {
  EXPECT_EQ(program_of(report_of(test_support::kSession), kInch),
            "%\n"
            "(boltcircle-gcode " BOLTCIRCLE_VERSION
            " for LinuxCNC)\n"
            "(8 holes drilled with G81 in inches)\n"
            "(radius of bolt circle 2.5000)\n"
            "(bolt hole diameter 0.5000)\n"
            "(spacing between hole edges 1.4134)\n"
            "(angular offset of first hole 22.5000 deg)\n"
            "(X offset of bolt circle center -1.0000)\n"
            "(Y offset of bolt circle center 0.0000)\n"
            "(Z top 0.0000 depth -0.3000)\n"
            "(Z retract 0.1000 clearance 0.5000)\n"
            "(feed 5.0000 speed 1200)\n"
            "G17 G20 G40 G80 G90 G94 G54\n"
            "G0 Z0.5000\n"
            "S1200 M3\n"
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
            "G53 G0 Z0.0000\n"
            "M30\n"
            "%\n");
}

// The index of the first line that starts with `start`.
std::size_t line_starting(const std::vector<std::string>& lines,
                          const std::string& start) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].starts_with(start)) return i;
  ADD_FAILURE() << "no line starts with " << start;
  return lines.size();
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
                                     .speed = 10'000'000,
                                     .peck = c.peck};
    ASSERT_EQ(check_options(options), std::nullopt);
    const std::vector<std::string> lines = lines_of(program_of(report, options));
    std::size_t at = line_starting(lines, "G17 ");
    ASSERT_LT(at + 3, lines.size());
    EXPECT_EQ(lines[at++], "G17 G21 G40 G80 G90 G94 G54");
    EXPECT_EQ(lines[at++], "G0 Z10.0000");
    EXPECT_EQ(lines[at++], "S1000 M3");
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
    const std::vector<std::string> kEnd = {
        "G80", "G0 Z10.0000", "M5", "G53 G0 Z0.0000", "M30", "%"};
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
  const std::size_t at = line_starting(lines, "G17 ");
  ASSERT_LT(at + 7, lines.size());
  const std::vector<std::string> head(
      lines.begin() + static_cast<std::ptrdiff_t>(at),
      lines.begin() + static_cast<std::ptrdiff_t>(at + 7));
  const std::string first_hole =
      "G98 G81 X1.0000 Y0.0000 Z-0.3000 R0.1000 F5.0000 (hole 1)";
  EXPECT_EQ(head, (std::vector<std::string>{
                      "G17 G20 G40 G49 G80 G90 G94 G54", "G53 G0 Z0.0000", "T12 M6",
                      "G0 G43 H12 Z0.5000", "S1250.5 M3", "M8", first_hole}));
  const std::vector<std::string> end(lines.end() - 7, lines.end());
  EXPECT_EQ(end, (std::vector<std::string>{"G80", "G0 Z0.5000", "M5", "M9",
                                           "G53 G0 Z0.0000", "M30", "%"}));
}

// The same session for every control, in millimetres and in inches, with
// every cycle, a tool and coolant, pinned byte for byte in testdata/: each
// file read by a person against the control's rules (docs/gcode.md).
TEST(GcodeDrillingProgramTest, EveryControlsProgramIsPinned) {
  const Report report = report_of(test_support::kSession);
  for (const Profile& control : profiles()) {
    for (const auto& [unit, name] :
         {std::pair{Unit::kMillimetre, "mm"}, std::pair{Unit::kInch, "in"}}) {
      for (const Cycle cycle : {Cycle::kG81, Cycle::kG83}) {
        DrillingOptions options = {.control = control.control,
                                   .unit = unit,
                                   .cycle = cycle,
                                   .feed = unit == Unit::kInch ? 40'000 : 1'000'000,
                                   .speed = 15'000'000,
                                   .tool = 3,
                                   .coolant = true};
        options.depth = unit == Unit::kInch ? -2'500 : -60'000;
        options.retract = default_retract(unit, 0);
        options.clearance = default_clearance(unit, 0);
        if (cycle == Cycle::kG83) options.peck = unit == Unit::kInch ? 1'000 : 25'000;
        const std::string file = std::string(control.name) + "_" + name +
                                 (cycle == Cycle::kG83 ? "_g83" : "_g81") + ".ngc";
        SCOPED_TRACE(file);
        ASSERT_EQ(check_options(options), std::nullopt);
        const std::string program = program_of(report, options);
        const std::string pinned =
            test_support::read_file(std::string(BOLTCIRCLE_GCODE_TESTDATA) + "/" + file);
        EXPECT_EQ(program, pinned);
        if (std::getenv("BOLTCIRCLE_WRITE_PINNED") != nullptr)
          std::ofstream(std::string(BOLTCIRCLE_GCODE_TESTDATA) + "/" + file,
                        std::ios::binary)
              << program;
      }
    }
  }
}

// Every comment is one pair of parentheses, at the line's end or after M0,
// holding only this program's own words and the report's digits, in the
// control's characters; no line is longer than the control takes.
void expect_safe_lines(const std::string& program, const Profile& control) {
  const std::string characters =
      control.upper_case_comments
          ? "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 " +
                std::string(control.comment_punctuation)
          : "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-";
  for (const std::string& line : lines_of(program)) {
    SCOPED_TRACE(line.substr(0, 80));
    EXPECT_LE(line.size(), control.longest_line);
    const std::size_t open = line.find('(');
    if (open == std::string::npos) {
      EXPECT_EQ(line.find(')'), std::string::npos);
      continue;
    }
    EXPECT_EQ(line.find(')'), line.size() - 1);
    const std::string inside = line.substr(open + 1, line.size() - open - 2);
    EXPECT_EQ(inside.find_first_not_of(characters), std::string::npos) << inside;
  }
}

TEST(GcodeDrillingProgramTest, TheWidestHeadStaysWithinTheLongestLine) {
  // Head numbers as wide as a double prints (-DBL_MAX: 315 characters), and
  // holes that a machine reaches: the calculator's report of such a circle.
  const double widest = -std::numeric_limits<double>::max();
  const Report report = report_of(
      calc::BoltCircle{.holes = 3, .hole_diameter = widest, .angular_offset = widest});
  ASSERT_EQ(report.holes.size(), 3u);
  ASSERT_EQ(report.hole_diameter.text.size(), reports::kWidestReportNumber);
  for (const Profile& control : profiles()) {
    SCOPED_TRACE(control.name);
    for (const Cycle cycle : {Cycle::kG81, Cycle::kG83, Cycle::kG73, Cycle::kMoves}) {
      DrillingOptions options = {.control = control.control,
                                 .cycle = cycle,
                                 .top = -9'999'998'000,
                                 .depth = -9'999'999'000,
                                 .retract = 9'999'998'000,
                                 .clearance = 9'999'999'000,
                                 .feed = 9'999'999'000,
                                 .speed = 9'999'990'000,
                                 .tool = kHighestTool,
                                 .coolant = true};
      // Pecks few enough to be written as moves.
      if (cycle == Cycle::kG83 || cycle == Cycle::kG73) options.peck = 9'999'999'000;
      ASSERT_EQ(check_options(options), std::nullopt);
      const std::string program = program_of(report, options);
      expect_safe_lines(program, control);
      const std::string about = control.upper_case_comments
                                    ? "(BOLT HOLE DIAMETER ABOUT -1.7977E308)\n"
                                    : "(bolt hole diameter about -1.7977e308)\n";
      EXPECT_NE(program.find(about), std::string::npos);
    }
  }
  // A number that fits is shown as the report prints it.
  const Report fits = report_of(calc::BoltCircle{.holes = 3, .hole_diameter = -1e170});
  const std::string& diameter = fits.hole_diameter.text;
  ASSERT_GT(diameter.size(), 170u);
  ASSERT_LE(std::string("(bolt hole diameter )").size() + diameter.size(), 200u);
  const std::string program = program_of(fits, kInch);
  expect_safe_lines(program, profile(Control::kLinuxCnc));
  EXPECT_NE(program.find("(bolt hole diameter " + diameter + ")\n"), std::string::npos);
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
  constexpr DrillingOptions kMm = {.depth = -50'000,
                                   .retract = 20'000,
                                   .clearance = 100'000,
                                   .feed = 1'000'000,
                                   .speed = 10'000'000};
  const auto with = [](DrillingOptions options, auto change) {
    change(options);
    return options;
  };
  const struct {
    const char* what;
    DrillingOptions options;
    const char* fault;  // nullptr: they drill
  } kCases[] = {
      {"the defaults", kMm, nullptr},
      {"depth at the top", with(kMm, [](auto& o) { o.depth = 0; }),
       "--depth 0 is not below the work's top 0"},
      {"depth above a top of 5",
       with(kMm, [](auto& o) { o.top = 50'000, o.depth = 60'000; }),
       "--depth 6 is not below the work's top 5"},
      {"a sign slip of the R plane",
       with(kMm, [](auto& o) { o.depth = -80'000, o.retract = -10'000; }),
       "--retract -1 is below the work's top 0: the R plane must be above it"},
      {"the R plane on the top", with(kMm, [](auto& o) { o.retract = 0; }),
       "--retract 0 is at the work's top 0: the R plane must be above it"},
      {"clearance and R plane on the top",
       with(kMm, [](auto& o) { o.retract = 0, o.clearance = 0; }),
       "--retract 0 is at the work's top 0: the R plane must be above it"},
      {"clearance and R plane inside the part",
       with(kMm,
            [](auto& o) {
              o.clearance = -50'000, o.retract = -60'000, o.depth = -80'000;
            }),
       "--retract -6 is below the work's top 0: the R plane must be above it"},
      {"retract at the clearance", with(kMm, [](auto& o) { o.retract = 100'000; }),
       nullptr},
      {"clearance below the R plane", with(kMm, [](auto& o) { o.clearance = 19'999; }),
       "--clearance 1.9999 is below the retract plane 2"},
      {"no feed", with(kMm, [](auto& o) { o.feed = 0; }), "--feed must be above zero"},
      {"a negative feed", with(kMm, [](auto& o) { o.feed = -5; }),
       "--feed must be above zero"},
      {"no speed", with(kMm, [](auto& o) { o.speed = 0; }), "--speed must be above zero"},
      {"a fractional speed on fanuc",
       with(kMm, [](auto& o) { o.control = Control::kFanuc, o.speed = 12'505'000; }),
       "--speed 1250.5 is not a whole number, as on --control fanuc"},
      {"g83 without a peck", with(kMm, [](auto& o) { o.cycle = Cycle::kG83; }),
       "--cycle g83 needs --peck, the depth of each peck"},
      {"g73 without a peck", with(kMm, [](auto& o) { o.cycle = Cycle::kG73; }),
       "--cycle g73 needs --peck, the depth of each peck"},
      {"a zero peck", with(kMm, [](auto& o) { o.cycle = Cycle::kG83, o.peck = 0; }),
       "--peck must be above zero"},
      {"a negative peck", with(kMm, [](auto& o) { o.cycle = Cycle::kG73, o.peck = -1; }),
       "--peck must be above zero"},
      {"a peck for g81", with(kMm, [](auto& o) { o.peck = 1; }),
       "--peck is for --cycle g83 and g73 only"},
      {"tool 0", with(kMm, [](auto& o) { o.tool = 0; }),
       "--tool is a number from 1 to 99999"},
      {"tool 100000", with(kMm, [](auto& o) { o.tool = 100'000; }),
       "--tool is a number from 1 to 99999"},
      {"four decimals on fanuc in mm",
       with(kMm, [](auto& o) { o.control = Control::kFanuc, o.depth = -80'005; }),
       "--depth -8.0005 has more than 3 decimals, which on --control fanuc in "
       "millimetres writes"},
      {"four decimals on fanuc in mm, asked for",
       with(kMm,
            [](auto& o) {
              o.control = Control::kFanuc, o.depth = -80'005, o.decimals = 4;
            }),
       nullptr},
      {"four decimals on haas in mm, asked for",
       with(kMm, [](auto& o) { o.control = Control::kHaas, o.decimals = 4; }),
       "--decimals is 3 on --control haas in millimetres"},
      {"three decimals on linuxcnc", with(kMm, [](auto& o) { o.decimals = 3; }),
       "--decimals is 4 on --control linuxcnc in millimetres"},
      {"a program number on linuxcnc",
       with(kMm, [](auto& o) { o.program_number = 1000; }),
       "--program is for the controls that number their programs (fanuc, haas), not "
       "linuxcnc"},
      {"program 8000 on fanuc",
       with(kMm, [](auto& o) { o.control = Control::kFanuc, o.program_number = 8'000; }),
       "--program is a number from 1 to 7999 on --control fanuc"},
      {"program 7999 on haas",
       with(kMm, [](auto& o) { o.control = Control::kHaas, o.program_number = 7'999; }),
       nullptr},
      {"program 8000 on haas",
       with(kMm, [](auto& o) { o.control = Control::kHaas, o.program_number = 8'000; }),
       "--program is a number from 1 to 7999 on --control haas"},
      {"a spin-up of a minute and more", with(kMm, [](auto& o) { o.spin_up = 600'001; }),
       "--spin-up is from 0 to 60 seconds"},
      {"a spin-up in tenths of a millisecond on fanuc",
       with(kMm, [](auto& o) { o.control = Control::kFanuc, o.spin_up = 15; }),
       "--spin-up 0.0015 has more than 3 decimals, which on --control fanuc writes"},
      {"pecks as moves, 1000 a hole",
       with(kMm,
            [](auto& o) {
              o.control = Control::kGrbl, o.cycle = Cycle::kG83, o.depth = -999'000,
              o.retract = 1'000, o.peck = 1'000;  // (0.1 + 99.9) / 0.1
            }),
       nullptr},
      {"pecks as moves, too many a hole",
       with(kMm,
            [](auto& o) {
              o.control = Control::kGrbl, o.cycle = Cycle::kG83, o.depth = -1'000'000,
              o.peck = 1'000;
            }),
       "--peck 0.1 makes 1020 pecks a hole; written as moves, at most 1000"},
      {"the same pecks in a canned cycle",
       with(kMm,
            [](auto& o) { o.cycle = Cycle::kG83, o.depth = -1'000'000, o.peck = 1'000; }),
       nullptr},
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
  EXPECT_EQ(default_retract(Unit::kInch, 0), 1'000);
  EXPECT_EQ(default_clearance(Unit::kInch, 0), 5'000);
  EXPECT_EQ(default_retract(Unit::kMillimetre, 50'000), 70'000);
  EXPECT_EQ(default_clearance(Unit::kMillimetre, -20'000), 80'000);
}

}  // namespace
}  // namespace gcode
