#include "calc/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "calc/scratch_dir.h"
#include "pc/fake_pc.h"
#include "valio/fake_console.h"

namespace calc {
namespace {

namespace fs = std::filesystem;

class RunTest : public testing::Test {
 protected:
  // Runs with `answers`; keeps the console output and the tones sounded.
  int run_with(const std::string& answers) {
    valio::FakeConsole console(answers);
    const int status = run(console, pc_, report_path().c_str());
    console_ = console.take_output();
    return status;
  }

  std::string report_path() const { return (dir_.path() / "KESTRAMO.DAT").string(); }

  std::string report() const {
    std::ifstream in(report_path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // How often the speaker gate was opened.
  std::ptrdiff_t tones() const {
    const auto calls = pc_.port_calls();
    return std::count_if(calls.begin(), calls.end(), [](const pc::FakePcCall& call) {
      return call.kind == pc::FakePcCall::Kind::kOut &&
             call.port == pc::kSpeakerGatePort && (call.value & 3) == 3;
    });
  }

  ScratchDir dir_{"run_test"};
  pc::FakePc pc_;
  std::string console_;
};

constexpr const char* kPrompts =
    "Number of holes [5] ? Radius of bolt circle [1] ? Diameter of bolt holes [0.5] ? "
    "Angular offset of first hole [0 deg] ? X offset of bolt circle center [0] ? "
    "Y offset of bolt circle center [0] ? ";

std::string dialogue(const std::string& middle, const std::string& end) {
  return "KESTRAMOND COMPUTATIONS\n\n" + std::string(kPrompts) + middle + end;
}

TEST_F(RunTest, DefaultsWriteTheReport) {
  EXPECT_EQ(run_with("\n\n\n\n\n\n"), kReportWritten);
  EXPECT_EQ(console_, dialogue("", "\nYour data is on: " + report_path() + "\n"));
  EXPECT_EQ(tones(), 0);
  EXPECT_NE(report().find("   5    288.0000      0.3090     -0.9511\r\n"),
            std::string::npos);
  const auto screen = pc_.screen_calls();
  ASSERT_EQ(screen.size(), 4u);
  EXPECT_EQ(screen.front(), pc::FakePcCall::video_mode(3));
}

TEST_F(RunTest, OverlapSoundsTheToneBeforeTheWarning) {
  EXPECT_EQ(run_with("-4\n"), kReportWritten);
  EXPECT_EQ(console_, dialogue("\nWARNING: HOLES WILL OVERLAP !\n",
                               "\nYour data is on: " + report_path() + "\n"));
  EXPECT_EQ(tones(), 1);
  EXPECT_NE(report().find("Spacing between hole edges = -1.9142\r\n"), std::string::npos);
}

TEST_F(RunTest, NoResultsLeaveAnEarlierReportAlone) {
  const struct {
    const char* answers;
    const char* message;
  } cases[] = {
      {"0\n", "\nERROR: THE NUMBER OF HOLES MUST NOT BE 0 !\n"},
      {"2\n1e308\n", "\nERROR: RESULTS BEYOND THE RANGE OF NUMBERS !\n"},
  };
  for (const auto& c : cases) {
    { std::ofstream(report_path(), std::ios::binary) << "earlier"; }
    EXPECT_EQ(run_with(c.answers), kNothingToReport) << c.answers;
    EXPECT_EQ(console_, dialogue(c.message, "")) << c.answers;
    EXPECT_EQ(report(), "earlier");
  }
}

TEST_F(RunTest, AReportThatCannotBeOpenedFailsWithTheTone) {
  fs::create_directory(report_path());
  EXPECT_EQ(run_with("1\n"), kReportFailed);
  // One hole always overlaps: the warning's tone, then the failure's.
  EXPECT_EQ(console_, dialogue("\nWARNING: HOLES WILL OVERLAP !\n",
                               "FAILED TO OPEN OUTPUT FILE: " + report_path() + "\n"));
  EXPECT_EQ(tones(), 2);
}

TEST_F(RunTest, AReportThatCannotBeWrittenFailsWithTheTone) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no device on which every write fails (/dev/full)";
#endif
  fs::create_symlink("/dev/full", report_path());
  EXPECT_EQ(run_with("\n"), kReportFailed);
  EXPECT_EQ(console_,
            dialogue("", "FAILED TO WRITE OUTPUT FILE: " + report_path() + "\n"));
  EXPECT_EQ(tones(), 1);
}

}  // namespace
}  // namespace calc
