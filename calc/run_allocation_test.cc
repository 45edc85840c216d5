// A run allocates nothing beyond the report stream's own: the FILE that the
// stream is opened with and the buffer of its first write, both released when
// it is closed. What the C library allocates for a stream is measured here
// too, on the same path, and the run must allocate exactly that, whatever the
// number of holes. A report that cannot be opened has no stream, and a run
// with nothing to report no report: neither allocates at all.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "calc/run.h"
#include "pc/pc.h"
#include "testing/allocation_count.h"

namespace calc {
namespace {

namespace fs = std::filesystem;

// A Pc that records nothing, so that it allocates nothing. Port 61h keeps the
// last byte written, and the clock moves 10 ms at each reading.
class QuietPc final : public pc::Pc {
 public:
  std::uint8_t inportb(std::uint16_t port) override {
    return port == pc::kSpeakerGatePort ? gate_ : std::uint8_t{0xFF};
  }
  void outportb(std::uint16_t port, std::uint8_t byte) override {
    if (port == pc::kSpeakerGatePort) gate_ = byte;
  }
  std::int32_t clock_ms() override { return now_ += 10; }
  void set_video_mode(int) override {}
  void set_background(std::int32_t) override {}
  void set_text_colour(std::int16_t) override {}
  void clear_screen(int) override {}

 private:
  std::uint8_t gate_ = 0;
  std::int32_t now_ = 0;
};

class RunAllocationTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::AllocationCount::available)
      GTEST_SKIP() << "allocations are counted only over glibc's allocator, and not "
                      "under a sanitizer";
    dir_ =
        fs::temp_directory_path() / ("run_allocation_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    report_ = (dir_ / kReportName).string();
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  struct Counted {
    long allocations, releases, news;
  };

  // What opening `path` for the report, writing to it and closing it
  // allocates in the C library.
  static Counted stream_alone(const char* path) {
    test_support::AllocationCount count;
    if (std::FILE* const stream = std::fopen(path, "wb")) {
      std::fputs("x\n", stream);
      std::fclose(stream);
    }
    return {count.allocations(), count.releases(), count.news()};
  }

  // A run with `answers`, counted from its start to its return.
  Counted run_counted(std::string_view answers, const char* path, int& status,
                      std::string& console_output) {
    test_support::FixedConsole console(answers);
    QuietPc quiet_pc;
    test_support::AllocationCount count;
    status = run(console, quiet_pc, path);
    const Counted counted{count.allocations(), count.releases(), count.news()};
    console_output = console.output();
    return counted;
  }

  fs::path dir_;
  std::string report_;
};

TEST_F(RunAllocationTest, AllocatesOnlyTheReportStreamWhateverTheHoleCount) {
  const Counted stream = stream_alone(report_.c_str());
  ASSERT_GT(stream.allocations, 0) << "the stream's own allocations are not seen";
  const struct {
    const char* what;
    const char* answers;
    std::uintmax_t rows;
  } cases[] = {
      {"the defaults: 5 holes", "\n\n\n\n\n\n", 5},
      {"32767 holes", "32767\n5000\n0.5\n\n\n\n", 32767},
      {"one hole, overlapping: the tone", "1\n", 1},
      {"-4 holes: no rows", "-4\n", 0},
  };
  // The head: eight lines and two empty ones, some 250 bytes.
  constexpr std::uintmax_t kHeadBytes = 200, kRowBytes = 42;
  for (const auto& c : cases) {
    int status = -1;
    std::string console;
    const Counted counted = run_counted(c.answers, report_.c_str(), status, console);
    EXPECT_EQ(status, kReportWritten) << c.what;
    EXPECT_NE(console.find("Your data is on: "), std::string::npos) << c.what;
    EXPECT_EQ(counted.allocations, stream.allocations) << c.what;
    EXPECT_EQ(counted.releases, stream.releases) << c.what;
    EXPECT_EQ(counted.news, 0) << c.what;
    EXPECT_GE(fs::file_size(report_), kHeadBytes + c.rows * kRowBytes) << c.what;
    EXPECT_LT(fs::file_size(report_), 2 * kHeadBytes + c.rows * (kRowBytes + 1))
        << c.what;
  }
}

TEST_F(RunAllocationTest, AReportThatCannotBeOpenedOrNothingToReportAllocatesNothing) {
  const std::string unopenable = (dir_ / "missing" / kReportName).string();
  int status = -1;
  std::string console;
  const Counted counted = run_counted("\n", unopenable.c_str(), status, console);
  EXPECT_EQ(status, kReportFailed);
  EXPECT_EQ(counted.allocations, 0);
  EXPECT_EQ(counted.releases, 0);

  const Counted nothing = run_counted("0\n", report_.c_str(), status, console);
  EXPECT_EQ(status, kNothingToReport);
  EXPECT_EQ(nothing.allocations, 0);
}

}  // namespace
}  // namespace calc
