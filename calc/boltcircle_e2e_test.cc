// Runs the built boltcircle with piped answers in a scratch directory and
// compares the console bytes, the report bytes and the exit status.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/e2e_test.h"

namespace {

namespace fs = std::filesystem;
using namespace test_support;

// TEST_F default-constructs a new fixture for each test, so the name has to be bound here.
class Boltcircle : public EndToEndTest {
 protected:
  Boltcircle() : EndToEndTest("boltcircle_e2e") {}
};

// Numbers arrive as finished text, so the expected bytes do not depend on the arithmetic under
// test, and rounding and the sign of a zero are pinned too. The centre offsets are fixed at
// 0.0000, so a case must leave those two answers at their defaults.
std::string report_text(const char* radius, const char* diameter, const char* spacing,
                        const char* offset, const std::string& rows) {
  return std::string("Kestramond specification:\r\n") +
         "Radius of bolt circle = " + radius + "\r\nBolt hole diameter = " + diameter +
         "\r\nSpacing between hole edges = " + spacing +
         "\r\nAngular offset of first hole = " + offset +
         " deg\r\nX offset of bolt circle center = 0.0000\r\n"
         "Y offset of bolt circle center = 0.0000\r\n\r\n"
         "HOLE       ANGLE     X-COORD     Y-COORD\r\n\r\n" +
         rows;
}

// Five holes are 360 / 5 = 72 degrees apart, and the spacing is 2 * 1 * sin(36 deg) - 0.5 =
// 0.6756.
const std::string kDefaultReport =
    report_text("1.0000", "0.5000", "0.6756", "0.0000",
                "   1      0.0000      1.0000      0.0000\r\n"
                "   2     72.0000      0.3090      0.9511\r\n"
                "   3    144.0000     -0.8090      0.5878\r\n"
                "   4    216.0000     -0.8090     -0.5878\r\n"
                "   5    288.0000      0.3090     -0.9511\r\n");

// Answers missing at the end of input take their defaults. Six holes of diameter 1 on radius 1
// touch exactly, 2 * sin(30 deg) - 1 = 0, and draw no warning. A count of -4 gives a step of -90
// and a spacing of 2 * sin(-45 deg) - 0.5 = -1.9142, so it warns and lists no rows, yet still
// exits with 0. The degree factor is a little above pi / 180, which puts the cosine of 90 degrees
// just below zero: hence -0.0000.
TEST_F(Boltcircle, WritesTheReportOfTheAnswers) {
  const struct {
    const char* name;
    const char* answers;
    const char* warning;
    std::string report;
  } cases[] = {
      {"all defaults", "\n\n\n\n\n\n", "", kDefaultReport},
      {"end of input before any answer", "", "", kDefaultReport},
      {"four holes", "4\n\n\n\n\n\n", "",
       report_text("1.0000", "0.5000", "0.9142", "0.0000",
                   "   1      0.0000      1.0000      0.0000\r\n"
                   "   2     90.0000     -0.0000      1.0000\r\n"
                   "   3    180.0000     -1.0000     -0.0000\r\n"
                   "   4    270.0000      0.0000     -1.0000\r\n")},
      {"touching holes", "6\n1\n1\n", "",
       report_text("1.0000", "1.0000", "0.0000", "0.0000",
                   "   1      0.0000      1.0000      0.0000\r\n"
                   "   2     60.0000      0.5000      0.8660\r\n"
                   "   3    120.0000     -0.5000      0.8660\r\n"
                   "   4    180.0000     -1.0000     -0.0000\r\n"
                   "   5    240.0000     -0.5000     -0.8660\r\n"
                   "   6    300.0000      0.5000     -0.8660\r\n")},
      {"a negative count", "-4\n", kWarning,
       report_text("1.0000", "0.5000", "-1.9142", "0.0000", "")},
      {"angles that are not reduced", "4\n\n\n350\n", "",
       report_text("1.0000", "0.5000", "0.9142", "350.0000",
                   "   1    350.0000      0.9848     -0.1736\r\n"
                   "   2    440.0000      0.1736      0.9848\r\n"
                   "   3    530.0000     -0.9848      0.1736\r\n"
                   "   4    620.0000     -0.1736     -0.9848\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildOutcome outcome = run({.answers = c.answers});
    EXPECT_EQ(outcome.status, 0);
    // The prompts are the same whatever was answered, as piped input is not echoed. A warning
    // comes after the last prompt and before the closing line.
    EXPECT_EQ(outcome.console, std::string(kTitle) + kPrompts + c.warning + kClosing);
    EXPECT_EQ(report(), c.report);
  }
}

TEST_F(Boltcircle, ReplacesAnEarlierReport) {
  // The filler is far longer than a one-hole report, so writing over it without truncating or
  // replacing the file would leave a tail of x.
  std::ofstream(report_path()) << std::string(5000, 'x');
  EXPECT_EQ(run({.answers = "1\n"}).status, 0);
  EXPECT_EQ(report().substr(0, 27), "Kestramond specification:\r\n");
  // The search is case-sensitive, and the report's own text has only capital X.
  EXPECT_EQ(report().find('x'), std::string::npos);
}

TEST_F(Boltcircle, FailsWhenTheReportCannotBeOpened) {
  // A directory cannot be opened for writing even by root, whom permission bits would not stop.
  fs::create_directory(report_path());
  const ChildOutcome outcome =
      run({.answers = "\n"}, "boltcircle: KESTRAMO.DAT: Is a directory\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, std::string(kTitle) + kPrompts + kOpenFailed);
}

TEST_F(Boltcircle, FailsWhenTheReportCannotBeWritten) {
  if (!have_full_device())
    GTEST_SKIP() << "this host has no device on which every write fails (/dev/full)";
  // Opening /dev/full succeeds and writing to it fails with ENOSPC, so this reaches the write
  // failure rather than the open failure tested above.
  fs::create_symlink("/dev/full", report_path());
  const ChildOutcome outcome =
      run({.answers = "\n"}, "boltcircle: KESTRAMO.DAT: No space left on device\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, std::string(kTitle) + kPrompts + kWriteFailed);
}

// The first answer already settles the outcome, but the remaining questions are still asked. No
// overlap warning is expected before the message.
TEST_F(Boltcircle, ZeroHolesLeaveNoReport) {
  const ChildOutcome outcome = run({.answers = "0\n"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.console, std::string(kTitle) + kPrompts + kNoHoles);
  EXPECT_FALSE(fs::exists(report_path()));
}

// With two arguments the second is blamed when the first is valid alone. The escape sequence must
// come back as visible text, because printed raw it would clear the user's terminal. An empty
// argument is an error too, not the same as none.
TEST_F(Boltcircle, OptionsAnswerAtOnceAndTouchNeitherScreenNorReport) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    bool help;        // the usage on standard output
    const char* out;  // else exactly this on standard output
    const char* errors;
  } cases[] = {
      {{"--help"}, 0, true, "", ""},
      {{"--version"}, 0, false, "boltcircle 1.0.0\n", ""},
      {{"-h"},
       2,
       false,
       "",
       "boltcircle: unknown argument \"-h\"; usage: boltcircle [--help | --version]\n"},
      {{"--help", "--version"},
       2,
       false,
       "",
       "boltcircle: unknown argument \"--version\"; usage: boltcircle [--help | "
       "--version]\n"},
      {{""},
       2,
       false,
       "",
       "boltcircle: unknown argument \"\"; usage: boltcircle [--help | --version]\n"},
      {{"\x1b[2J"},
       2,
       false,
       "",
       "boltcircle: unknown argument \"\\x1b[2J\"; usage: boltcircle [--help | "
       "--version]\n"},
  };
  const std::string earlier = "an earlier report\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    // Rewritten for each case, so that a case which damaged the report cannot affect the next.
    std::ofstream(report_path(), std::ios::binary) << earlier;
    // Answers that would write a report, were they read.
    const ChildOutcome outcome =
        run({.answers = "4\n", .arguments = c.arguments}, c.errors);
    EXPECT_EQ(outcome.status, c.status);
    if (c.help) {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test. The rest of the help can be reworded freely, apart from its exit status heading.
      EXPECT_EQ(outcome.console.rfind("Usage: boltcircle [--help | --version]\n", 0), 0u);
      EXPECT_NE(outcome.console.find("Exit status:"), std::string::npos);
    } else {
      EXPECT_EQ(outcome.console, c.out);
    }
    EXPECT_EQ(outcome.console.find('\x1b'), std::string::npos);
    EXPECT_EQ(report(), earlier);
  }
}

}  // namespace
