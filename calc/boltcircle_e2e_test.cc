// Runs the built boltcircle with piped answers in a scratch directory and
// compares the console bytes, the report bytes and the exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct Outcome {
  int status;
  std::string console;
  std::string report;  // empty when there is no report file
};

class Boltcircle : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("boltcircle_e2e_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome run(const std::string& answers) {
    std::ofstream(dir_ / "answers", std::ios::binary) << answers;
    const std::string command = "cd '" + dir_.string() +
                                "' && '" BOLTCIRCLE_PATH
                                "' < answers > console 2> errors";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(read_file(dir_ / "errors"), "");
    const fs::path report = dir_ / "KESTRAMO.DAT";
    return {WEXITSTATUS(raw), read_file(dir_ / "console"),
            fs::is_regular_file(report) ? read_file(report) : ""};
  }

  fs::path dir_;
};

constexpr const char* kPrompts =
    "Number of holes [5] ? Radius of bolt circle [1] ? Diameter of bolt holes [0.5] ? "
    "Angular offset of first hole [0 deg] ? X offset of bolt circle center [0] ? "
    "Y offset of bolt circle center [0] ? ";
constexpr const char* kTitle = "KESTRAMOND COMPUTATIONS\r\n\r\n";
constexpr const char* kClosing = "\r\nYour data is on: KESTRAMO.DAT\r\n";
constexpr const char* kWarning = "\r\nWARNING: HOLES WILL OVERLAP !\r\n";

std::string report(const char* radius, const char* diameter, const char* spacing,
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

TEST_F(Boltcircle, WritesTheReportOfTheAnswers) {
  const struct {
    const char* name;
    const char* answers;
    const char* warning;
    std::string report;
  } cases[] = {
      {"all defaults", "\n\n\n\n\n\n", "",
       report("1.0000", "0.5000", "0.6756", "0.0000",
              "   1      0.0000      1.0000      0.0000\r\n"
              "   2     72.0000      0.3090      0.9511\r\n"
              "   3    144.0000     -0.8090      0.5878\r\n"
              "   4    216.0000     -0.8090     -0.5878\r\n"
              "   5    288.0000      0.3090     -0.9511\r\n")},
      {"end of input before any answer", "", "",
       report("1.0000", "0.5000", "0.6756", "0.0000",
              "   1      0.0000      1.0000      0.0000\r\n"
              "   2     72.0000      0.3090      0.9511\r\n"
              "   3    144.0000     -0.8090      0.5878\r\n"
              "   4    216.0000     -0.8090     -0.5878\r\n"
              "   5    288.0000      0.3090     -0.9511\r\n")},
      {"four holes", "4\n\n\n\n\n\n", "",
       report("1.0000", "0.5000", "0.9142", "0.0000",
              "   1      0.0000      1.0000      0.0000\r\n"
              "   2     90.0000     -0.0000      1.0000\r\n"
              "   3    180.0000     -1.0000     -0.0000\r\n"
              "   4    270.0000      0.0000     -1.0000\r\n")},
      {"touching holes", "6\n1\n1\n", "",
       report("1.0000", "1.0000", "0.0000", "0.0000",
              "   1      0.0000      1.0000      0.0000\r\n"
              "   2     60.0000      0.5000      0.8660\r\n"
              "   3    120.0000     -0.5000      0.8660\r\n"
              "   4    180.0000     -1.0000     -0.0000\r\n"
              "   5    240.0000     -0.5000     -0.8660\r\n"
              "   6    300.0000      0.5000     -0.8660\r\n")},
      {"a negative count", "-4\n", kWarning,
       report("1.0000", "0.5000", "-1.9142", "0.0000", "")},
      {"angles that are not reduced", "4\n\n\n350\n", "",
       report("1.0000", "0.5000", "0.9142", "350.0000",
              "   1    350.0000      0.9848     -0.1736\r\n"
              "   2    440.0000      0.1736      0.9848\r\n"
              "   3    530.0000     -0.9848      0.1736\r\n"
              "   4    620.0000     -0.1736     -0.9848\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run(c.answers);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.console, std::string(kTitle) + kPrompts + c.warning + kClosing);
    EXPECT_EQ(outcome.report, c.report);
  }
}

TEST_F(Boltcircle, ReplacesAnEarlierReport) {
  std::ofstream(dir_ / "KESTRAMO.DAT") << std::string(5000, 'x');
  const Outcome outcome = run("1\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.report.substr(0, 27), "Kestramond specification:\r\n");
  EXPECT_EQ(outcome.report.find('x'), std::string::npos);
}

TEST_F(Boltcircle, FailsWhenTheReportCannotBeOpened) {
  fs::create_directory(dir_ / "KESTRAMO.DAT");
  const Outcome outcome = run("\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, std::string(kTitle) + kPrompts +
                                 "FAILED TO OPEN OUTPUT FILE: KESTRAMO.DAT\r\n");
}

TEST_F(Boltcircle, FailsWhenTheReportCannotBeWritten) {
  fs::create_symlink("/dev/full", dir_ / "KESTRAMO.DAT");
  const Outcome outcome = run("\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, std::string(kTitle) + kPrompts +
                                 "FAILED TO WRITE OUTPUT FILE: KESTRAMO.DAT\r\n");
}

TEST_F(Boltcircle, ZeroHolesLeaveNoReport) {
  const Outcome outcome = run("0\n");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.console, std::string(kTitle) + kPrompts +
                                 "\r\nERROR: THE NUMBER OF HOLES MUST NOT BE 0 !\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "KESTRAMO.DAT"));
}

}  // namespace
