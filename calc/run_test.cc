#include "calc/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/run_internal.h"
#include "testing/fake_console.h"
#include "testing/fake_pc.h"
#include "testing/scratch_dir.h"

namespace calc {
namespace {

using test_support::ScratchDir;

namespace fs = std::filesystem;

class RunTest : public testing::Test {
 protected:
  // Runs with `answers`; keeps the console output, standard error and the
  // tones sounded.
  int run_with(const std::string& answers, ReportStage* stage = nullptr) {
    test_support::FakeConsole console(answers);
    testing::internal::CaptureStderr();
    const int status = stage != nullptr
                           ? run_through(console, pc_, report_path().c_str(), *stage)
                           : run(console, pc_, report_path().c_str());
    errors_ = testing::internal::GetCapturedStderr();
    console_ = console.take_output();
    return status;
  }

  // The names in the report's directory.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }

  std::string report_path() const { return (dir_.path() / kReportName).string(); }

  std::string report() const {
    std::ifstream in(report_path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // How often the speaker gate was opened.
  std::ptrdiff_t tones() const {
    const auto calls = pc_.port_calls();
    return std::count_if(
        calls.begin(), calls.end(), [](const test_support::FakePcCall& call) {
          return call.kind == test_support::FakePcCall::Kind::kOut &&
                 call.port == pc::kSpeakerGatePort && (call.value & 3) == 3;
        });
  }

  ScratchDir dir_{"run_test"};
  test_support::FakePc pc_;
  std::string console_;
  std::string errors_;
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
  EXPECT_EQ(screen.front(), test_support::FakePcCall::video_mode(3));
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
  EXPECT_EQ(errors_, "boltcircle: " + report_path() + ": Is a directory\n");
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
  EXPECT_EQ(errors_, "boltcircle: " + report_path() + ": No space left on device\n");
  EXPECT_EQ(tones(), 1);
  EXPECT_TRUE(fs::is_symlink(report_path()));
}

// Passes the report's bytes on to the file until `fail_at` have gone, then
// fails with ENOSPC where the next byte would be, as a disk that fills up.
class FullAt final : public ReportStage {
 public:
  explicit FullAt(std::size_t fail_at) : left_(fail_at) {}
  void pass_to(ReportSink& file) override { file_ = &file; }
  int write(std::string_view bytes) override {
    const std::size_t taken = std::min(bytes.size(), left_);
    left_ -= taken;
    if (taken > 0) {
      if (const int error = file_->write(bytes.substr(0, taken)); error != 0)
        return error;
    }
    return taken < bytes.size() ? ENOSPC : 0;
  }

 private:
  ReportSink* file_ = nullptr;
  std::size_t left_;
};

TEST_F(RunTest, AWriteThatFailsAtAnyByteKeepsTheEarlierReport) {
  // 2000 holes: a report of some 84 KB, past any stream buffer.
  const std::string answers = "2000\n100\n0.1\n";
  ASSERT_EQ(run_with(answers), kReportWritten);
  const std::string whole = report();
  ASSERT_GT(whole.size(), 80000u);
  const std::string head_end = "Y-COORD\r\n\r\n";
  const std::size_t head = whole.find(head_end) + head_end.size();

  const std::string earlier = "an earlier report\r\n";
  for (const std::size_t fail_at :
       {std::size_t{0}, std::size_t{1}, std::size_t{25}, std::size_t{26}, std::size_t{27},
        head - 1, head, head + 20, std::size_t{4095}, std::size_t{4096},
        std::size_t{4097}, std::size_t{65536}, whole.size() / 2, whole.size() - 2,
        whole.size() - 1}) {
    SCOPED_TRACE(testing::Message() << "failing at byte " << fail_at);
    { std::ofstream(report_path(), std::ios::binary) << earlier; }
    FullAt full(fail_at);
    EXPECT_EQ(run_with(answers, &full), kReportFailed);
    EXPECT_EQ(report(), earlier);
    EXPECT_EQ(names(), std::vector<std::string>{kReportName}) << "no file left behind";
    EXPECT_EQ(console_,
              dialogue("", "FAILED TO WRITE OUTPUT FILE: " + report_path() + "\n"));
    EXPECT_EQ(errors_, "boltcircle: " + report_path() + ": No space left on device\n");
  }

  // With room for every byte the new report takes the earlier one's place.
  FullAt roomy(whole.size());
  EXPECT_EQ(run_with(answers, &roomy), kReportWritten);
  EXPECT_EQ(report(), whole);
  EXPECT_EQ(errors_, "");
}

}  // namespace
}  // namespace calc
