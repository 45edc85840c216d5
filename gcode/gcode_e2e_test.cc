// boltcircle and boltcircle-gcode as built, end to end, and their drilling
// programs run through two interpreters of their own: LinuxCNC's stand-alone
// rs274, whose canonical output lists every move the program makes (the
// canned cycles expanded), and the npm package gcode-toolpath, the kind of
// parser that hobby senders use, for the programs of plain moves. Both must
// find exactly the report's holes drilled, in order, at the report's X and Y
// to the fourth decimal, to the depth asked, with no move in X or Y below the
// clearance.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_reader.h"
#include "testing/e2e_test.h"
#include "testing/files.h"
#include "testing/test_reports.h"

namespace gcode {
namespace {

namespace fs = std::filesystem;

using reports::Report;
using test_support::ChildOutcome;
using test_support::read_file;

// A coordinate in ten-thousandths, as both interpreters print four decimals.
using Fixed = std::int64_t;

Fixed fixed(const std::string& text) {
  return std::llround(std::strtod(text.c_str(), nullptr) * 10'000);
}

struct Point {
  Fixed x = 0, y = 0, z = 0;
  bool same_xy(const Point& other) const { return x == other.x && y == other.y; }
};

struct Move {
  bool feed = false;
  Point from, to;
};

// The STRAIGHT_TRAVERSE and STRAIGHT_FEED calls of rs274's canonical output,
// from the machine's start at 0, 0, 0; an arc fails the test.
std::vector<Move> canonical_moves(const std::string& canon) {
  std::vector<Move> moves;
  Point at;
  std::istringstream lines(canon);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.find("ARC_FEED"), std::string::npos) << line;
    const bool traverse = line.find("STRAIGHT_TRAVERSE(") != std::string::npos;
    const bool feed = line.find("STRAIGHT_FEED(") != std::string::npos;
    if (!traverse && !feed) continue;
    std::istringstream numbers(line.substr(line.find('(') + 1));
    std::string x, y, z;
    std::getline(numbers, x, ',');
    std::getline(numbers, y, ',');
    std::getline(numbers, z, ',');
    const Point to{fixed(x), fixed(y), fixed(z)};
    moves.push_back({feed, at, to});
    at = to;
  }
  return moves;
}

// toolpath_moves.js's lines: "G0 x y z x y z", "G1 ...".
std::vector<Move> toolpath_moves(const std::string& listing) {
  std::vector<Move> moves;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string motion, x0, y0, z0, x1, y1, z1;
    words >> motion >> x0 >> y0 >> z0 >> x1 >> y1 >> z1;
    EXPECT_TRUE(motion == "G0" || motion == "G1") << line;
    moves.push_back({motion == "G1",
                     {fixed(x0), fixed(y0), fixed(z0)},
                     {fixed(x1), fixed(y1), fixed(z1)}});
  }
  return moves;
}

struct Heights {
  const char* depth;
  const char* retract;
  const char* clearance;
};

// The moves drill exactly the report's holes, in order, at its X and Y, to
// the depth; feeding starts at the retract plane over each hole and moves
// only down; every move in X or Y is at the clearance or above, and the last
// move ends there.
void expect_drills(const std::vector<Move>& moves, const Report& report,
                   const Heights& heights) {
  const Fixed depth = fixed(heights.depth);
  const Fixed retract = fixed(heights.retract);
  const Fixed clearance = fixed(heights.clearance);
  ASSERT_FALSE(moves.empty());
  std::vector<std::string> drilled;
  std::vector<std::string> expected;
  for (const reports::HoleRow& hole : report.holes)
    expected.push_back(std::to_string(fixed(hole.x.text)) + " " +
                       std::to_string(fixed(hole.y.text)));
  bool new_hole = false;
  Fixed lowest = moves.front().to.z;
  int faults = 0;
  for (const Move& move : moves) {
    if (faults > 10) break;  // enough to see what is wrong
    lowest = std::min(lowest, move.to.z);
    if (!move.from.same_xy(move.to)) {
      new_hole = true;
      if (move.from.z < clearance || move.to.z < clearance) {
        ++faults;
        ADD_FAILURE() << "a move in X or Y below the clearance, from Z " << move.from.z
                      << " to " << move.to.z;
      }
      continue;
    }
    if (!move.feed) continue;
    if (move.to.z >= move.from.z) {
      ++faults;
      ADD_FAILURE() << "a feed that does not go down, at Z " << move.from.z;
    }
    if (new_hole && move.from.z != retract) {
      ++faults;
      ADD_FAILURE() << "feeding starts at Z " << move.from.z << ", not at the retract";
    }
    new_hole = false;
    if (move.to.z == depth)
      drilled.push_back(std::to_string(move.to.x) + " " + std::to_string(move.to.y));
  }
  EXPECT_EQ(lowest, depth);
  EXPECT_EQ(moves.back().to.z, clearance);
  ASSERT_EQ(drilled.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(drilled[i], expected[i]) << "hole " << i + 1;
}

// The README's session, as typed answers.
constexpr char kSessionAnswers[] = "8\n2.5\n\n22.5\n-1\n\n";

struct ReportCase {
  const char* what;
  calc::BoltCircle circle;
};

const ReportCase kReports[] = {
    {"one hole", {.holes = 1, .radius = 25, .x_offset = 10}},
    {"the session", test_support::kSession},
    {"negative offsets",
     {.holes = 7,
      .radius = 30,
      .hole_diameter = 5,
      .angular_offset = -45,
      .x_offset = -150.5,
      .y_offset = -80.25}},
    {"coordinates just below 1e6",
     {.holes = 4, .radius = 999.9999, .x_offset = 999'000, .y_offset = -999'000}},
    {"angles beyond 360", {.holes = 6, .radius = 12, .angular_offset = 725}},
    {"X printed as -0.0000", {.holes = 4}},
};
constexpr calc::BoltCircle kMostHoles = {
    .holes = 32767, .radius = 5000, .hole_diameter = 0.5};

struct UnitCase {
  const char* unit;
  const char* feed;
  const char* peck;
  Heights heights;
  const char* units_call;
};

const UnitCase kUnits[] = {
    {"mm", "120", "2.5", {"-8.0000", "2.0000", "10.0000"}, "CANON_UNITS_MM"},
    {"in", "5", "0.1", {"-0.3000", "0.1000", "0.5000"}, "CANON_UNITS_INCHES"},
};

const char* const kCycles[] = {"g81", "g83", "g73", "moves"};

class GcodeEndToEndTest : public test_support::EndToEndTest {
 protected:
  GcodeEndToEndTest() : EndToEndTest("boltcircle_gcode_e2e") {}

  void write_report(const calc::BoltCircle& circle) {
    std::ofstream(report_path(), std::ios::binary) << test_support::report_text(circle);
  }

  Report read_back() const {
    reports::ReadError error;
    std::optional<Report> read = reports::read_report(report(), error);
    EXPECT_TRUE(read) << error.line << ": " << error.message;
    return read.value_or(Report{});
  }

  ChildOutcome run_gcode(const std::vector<std::string>& args,
                         const std::string& errors = "") {
    return run_checked(BOLTCIRCLE_GCODE_PATH, {.arguments = args}, errors);
  }

  // The arguments that make KESTRAMO.NGC with `cycle` in `unit`.
  static std::vector<std::string> program_args(const UnitCase& unit, const char* cycle) {
    std::vector<std::string> args = {"--unit", unit.unit, "--depth", unit.heights.depth,
                                     "--feed", unit.feed, "--cycle", cycle};
    if (cycle == std::string("g83") || cycle == std::string("g73")) {
      args.push_back("--peck");
      args.push_back(unit.peck);
    }
    return args;
  }

  // rs274's canonical output of `program`, which it must accept; with a tool
  // table when `tools` is given.
  std::string interpret(const std::string& program, const std::string& tools = "") {
    std::vector<std::string> args = {"-g", program, "canon.txt"};
    if (!tools.empty()) {
      std::ofstream(work() / "tool.tbl") << tools;
      args.insert(args.begin(), {"-t", "tool.tbl"});
    }
    fs::remove(work() / "canon.txt");
    // rs274 keeps its tool table in $HOME/.tool.mmap, which parallel runs
    // would share: each run has a home of its own.
    args.insert(args.begin(), {"HOME=" + work().string(), RS274_PATH});
    const ChildOutcome outcome = run_unchecked("/usr/bin/env", {.arguments = args});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0) << outcome.errors << outcome.console;
    return read_file(work() / "canon.txt");
  }

  // Every cycle in both units, through rs274.
  void expect_rs274_drills(const calc::BoltCircle& circle) {
    write_report(circle);
    const Report report = read_back();
    for (const UnitCase& unit : kUnits) {
      for (const char* cycle : kCycles) {
        SCOPED_TRACE(std::string(cycle) + " in " + unit.unit);
        ASSERT_EQ(run_gcode(program_args(unit, cycle)).status, 0);
        const std::string canon = interpret("KESTRAMO.NGC");
        EXPECT_EQ(canon.rfind("USE_LENGTH_UNITS("),
                  canon.find(std::string("USE_LENGTH_UNITS(") + unit.units_call + ")",
                             canon.find("USE_LENGTH_UNITS(") + 1));
        EXPECT_NE(
            canon.find(std::string("SET_FEED_RATE(") + four_decimals_of(unit.feed) + ")"),
            std::string::npos);
        EXPECT_NE(canon.find("PROGRAM_END()"), std::string::npos);
        expect_drills(canonical_moves(canon), report, unit.heights);
      }
    }
  }

  // The programs of plain moves in both units, through gcode-toolpath.
  void expect_toolpath_drills(const calc::BoltCircle& circle) {
    write_report(circle);
    const Report report = read_back();
    for (const UnitCase& unit : kUnits) {
      SCOPED_TRACE(unit.unit);
      ASSERT_EQ(run_gcode(program_args(unit, "moves")).status, 0);
      const ChildOutcome listing = run_checked(
          NODE_PATH, {.arguments = {TOOLPATH_SCRIPT, TOOLPATH_MODULES, "KESTRAMO.NGC"}});
      ASSERT_EQ(listing.status, 0);
      expect_drills(toolpath_moves(listing.console), report, unit.heights);
    }
  }

  static std::string four_decimals_of(const char* text) {
    char written[32];
    std::snprintf(written, sizeof written, "%.4f", std::strtod(text, nullptr));
    return written;
  }
};

// The interpreters are the host's; a cross build's test has none.
class GcodeInterpreterTest : public GcodeEndToEndTest {
 protected:
  void SetUp() override {
    if (std::string(RS274_PATH).empty())
      GTEST_SKIP() << "rs274 not found (Debian's linuxcnc-uspace), or a cross build: the "
                      "programs are not run through LinuxCNC's interpreter";
  }
};

class GcodeToolpathTest : public GcodeEndToEndTest {
 protected:
  void SetUp() override {
    if (std::string(NODE_PATH).empty())
      GTEST_SKIP() << "node or npm not found (Debian's nodejs and npm), or a cross "
                      "build: the programs are not run through gcode-toolpath";
    if (!fs::exists(fs::path(TOOLPATH_MODULES) / "gcode-toolpath"))
      GTEST_SKIP() << "gcode-toolpath is not installed in " << TOOLPATH_MODULES
                   << ": the CTest fixture gcode_toolpath_npm installs it";
  }
};

TEST_F(GcodeInterpreterTest, FromTheSessionToTheControllerInThreeCommands) {
  ASSERT_EQ(run({.answers = kSessionAnswers}).status, 0);
  // docs/gcode.md's commands.
  ASSERT_EQ(
      run_gcode({"--unit", "in", "--depth", "-0.3", "--feed", "5", "--speed", "1200"})
          .status,
      0);
  const std::string canon = interpret("KESTRAMO.NGC");
  EXPECT_NE(canon.find("SET_SPINDLE_SPEED(0, 1200.0000)"), std::string::npos);
  expect_drills(canonical_moves(canon), read_back(), {"-0.3000", "0.1000", "0.5000"});
  EXPECT_NE(canon.find("USE_LENGTH_UNITS(CANON_UNITS_INCHES)"), std::string::npos);
}

TEST_F(GcodeInterpreterTest, EveryCycleInBothUnitsDrillsTheReportsHoles) {
  for (const ReportCase& c : kReports) {
    SCOPED_TRACE(c.what);
    expect_rs274_drills(c.circle);
  }
}

TEST_F(GcodeInterpreterTest, EveryCycleInBothUnitsDrills32767Holes) {
  expect_rs274_drills(kMostHoles);
}

TEST_F(GcodeInterpreterTest, ToolSpindleCoolantAndPlanesAsAsked) {
  write_report(test_support::kSession);
  ASSERT_EQ(run_gcode({"--unit", "mm", "--depth", "-12.5", "--feed", "80", "--retract",
                       "-1", "--clearance", "25", "--cycle", "g83", "--peck", "3",
                       "--speed", "1800", "--tool", "7", "--coolant"})
                .status,
            0);
  const std::string canon = interpret("KESTRAMO.NGC", "T7 P7 Z0 D3 ;drill\n");
  expect_drills(canonical_moves(canon), read_back(), {"-12.5000", "-1.0000", "25.0000"});
  // In the order the machine needs them: the tool, the spindle and coolant
  // before the first move; coolant off and the spindle stopped before the end.
  std::size_t at = 0;
  for (const char* call : {"SELECT_TOOL(7)", "CHANGE_TOOL(", "USE_TOOL_LENGTH_OFFSET(",
                           "SET_SPINDLE_SPEED(0, 1800.0000)", "START_SPINDLE_CLOCKWISE(",
                           "FLOOD_ON()", "STRAIGHT_TRAVERSE(", "STRAIGHT_FEED(",
                           "FLOOD_OFF()", "STOP_SPINDLE_TURNING(", "PROGRAM_END()"}) {
    SCOPED_TRACE(call);
    at = canon.find(call, at);
    ASSERT_NE(at, std::string::npos);
  }
}

TEST_F(GcodeToolpathTest, PlainMovesPlungeAtEveryHoleOfTheReport) {
  for (const ReportCase& c : kReports) {
    SCOPED_TRACE(c.what);
    expect_toolpath_drills(c.circle);
  }
  SCOPED_TRACE("32767 holes");
  expect_toolpath_drills(kMostHoles);
}

TEST_F(GcodeEndToEndTest, ExitStatusesAndNoPartialProgram) {
  write_report(test_support::kSession);
  const struct {
    std::vector<std::string> args;
    int status;
    const char* errors_start;
  } kCases[] = {
      {{"--depth", "-1", "--feed", "1"}, 2, "boltcircle-gcode: --unit mm or --unit in "},
      {{"--unit", "mm", "--depth", "3", "--feed", "1"},
       2,
       "boltcircle-gcode: the depth "},
      {{"--unit", "mm", "--depth", "-1", "--feed", "1", "--cycle", "g81)\nM30\n("},
       2,
       "boltcircle-gcode: --cycle is g81, g83, g73 or moves, found \"g81)\\x0aM30"},
      {{"--unit", "mm", "--depth", "-1", "--feed", "1", "missing.dat"},
       1,
       "boltcircle-gcode: missing.dat: "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.errors_start);
    const ChildOutcome outcome =
        run_unchecked(BOLTCIRCLE_GCODE_PATH, {.arguments = c.args});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_TRUE(outcome.errors.starts_with(c.errors_start)) << outcome.errors;
    EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << outcome.errors;
    EXPECT_EQ(outcome.console, "");
  }

  // A hole beyond any machine, and a report with none, after a good
  // program: it stays as it was.
  ASSERT_EQ(run_gcode({"--unit", "mm", "--depth", "-1", "--feed", "1"}).status, 0);
  const std::string before = read_file(work() / "KESTRAMO.NGC");
  for (const calc::BoltCircle& circle :
       {calc::BoltCircle{.holes = 3, .radius = 2, .y_offset = -1e6},
        calc::BoltCircle{.holes = -1}}) {
    write_report(circle);
    const ChildOutcome outcome =
        run_unchecked(BOLTCIRCLE_GCODE_PATH,
                      {.arguments = {"--unit", "mm", "--depth", "-1", "--feed", "1"}});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.errors.starts_with("boltcircle-gcode: KESTRAMO.DAT: "))
        << outcome.errors;
    EXPECT_EQ(read_file(work() / "KESTRAMO.NGC"), before);
  }
  EXPECT_EQ(run_unchecked(BOLTCIRCLE_GCODE_PATH,
                          {.arguments = {"--unit", "mm", "--depth", "-1", "--feed", "1"}})
                .errors,
            "boltcircle-gcode: KESTRAMO.DAT: the report holds no holes to drill\n");

  const ChildOutcome version = run_gcode({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.console, "boltcircle-gcode 1.0.0\n");
}

TEST_F(GcodeEndToEndTest, AProgramThatStandardOutputDoesNotTakeFailsWithStatus1) {
  write_report(test_support::kSession);
  using test_support::ChildRun;
  const struct {
    const char* what;
    ChildRun::Stdout stdout_as;
  } kOutputs[] = {
      {"closed", ChildRun::Stdout::kClosed},
      {"full", ChildRun::Stdout::kFull},
      {"a pipe without a reader", ChildRun::Stdout::kBrokenPipe},
  };
  for (const auto& c : kOutputs) {
    SCOPED_TRACE(c.what);
    if (c.stdout_as == ChildRun::Stdout::kFull && !test_support::have_full_device())
      continue;
    const ChildOutcome outcome = run_unchecked(
        BOLTCIRCLE_GCODE_PATH, {.stdout_as = c.stdout_as,
                                .arguments = {"--unit", "in", "--depth", "-0.3", "--feed",
                                              "5", "KESTRAMO.DAT", "-"}});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.errors.starts_with("boltcircle-gcode: standard output: "))
        << outcome.errors;
  }
}

}  // namespace
}  // namespace gcode
