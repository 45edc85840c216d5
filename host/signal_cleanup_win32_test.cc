#include "host/signal_cleanup_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "host/output_file.h"
#include "host/signal_cleanup.h"
#include "testing/files.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test_support::names_in;
using test_support::read_file;

// A directory holding an earlier report. Named by the test alone, so that the
// child of a death test, which runs the test again with a seed of its own,
// finds the same one (the temporary directory is the build's wine prefix's).
class ConsoleCleanup : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           (std::string("signal_cleanup_win32_test_") +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    report_ = (dir_ / "KESTRAMO.DAT").string();
    write_earlier();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  void write_earlier() const { std::ofstream(report_, std::ios::binary) << "earlier"; }

  fs::path dir_;
  std::string report_;
};

const std::set<std::string> kReportAlone = {"KESTRAMO.DAT"};

TEST_F(ConsoleCleanup, AnEndingEventDeletesTheOpenTemporaryFileAndEndsAsCtrlCWould) {
  const struct {
    const char* name;
    DWORD event;
  } events[] = {
      {"Ctrl-C", CTRL_C_EVENT},
      {"Ctrl-Break", CTRL_BREAK_EVENT},
      {"closing the console", CTRL_CLOSE_EVENT},
  };
  for (const auto& row : events) {
    SCOPED_TRACE(row.name);
    write_earlier();
    EXPECT_EXIT(
        {
          OutputFile file;
          if (file.open(report_.c_str()) == 0 && file.write("half a rep") == 0)
            end_on_console_event(row.event);
          // Not ended: out without the destructor, which would delete the file.
          ::ExitProcess(2);
        },
        testing::ExitedWithCode(static_cast<int>(STATUS_CONTROL_C_EXIT)), "");
    EXPECT_EQ(names_in(dir_), kReportAlone);
    EXPECT_EQ(read_file(report_), "earlier");
  }
}

TEST_F(ConsoleCleanup, TheHandlerDeletesTheFileWhileItIsOpenAndTheCommitThenFails) {
  OutputFile file;
  ASSERT_EQ(file.open(report_.c_str()), 0);
  ASSERT_EQ(file.write("half a rep"), 0);
  ASSERT_EQ(names_in(dir_).size(), 2u);
  EXPECT_TRUE(clean_up_for_console_event(CTRL_CLOSE_EVENT));
  EXPECT_NE(file.commit(), 0);
  EXPECT_EQ(read_file(report_), "earlier");
  EXPECT_EQ(names_in(dir_), kReportAlone);
}

TEST_F(ConsoleCleanup, OtherEventsAreLeftToTheNextHandler) {
  for (const DWORD event : {CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
    SCOPED_TRACE(event);
    write_earlier();
    OutputFile file;
    ASSERT_EQ(file.open(report_.c_str()), 0);
    ASSERT_EQ(file.write("new report"), 0);
    EXPECT_FALSE(clean_up_for_console_event(event));
    EXPECT_EQ(end_on_console_event(event), FALSE);
    EXPECT_EQ(names_in(dir_).size(), 2u);
    EXPECT_EQ(file.commit(), 0);
    EXPECT_EQ(read_file(report_), "new report");
  }
}

// A screen buffer of the console this process is attached to; wine without a
// terminal gives a console whose cells cannot be read.
class ConsoleBuffer {
 public:
  ConsoleBuffer()
      : handle_(::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr)) {}
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;
  ~ConsoleBuffer() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  HANDLE handle() const { return handle_; }
  bool info(CONSOLE_SCREEN_BUFFER_INFO& info) const {
    return handle_ != INVALID_HANDLE_VALUE &&
           ::GetConsoleScreenBufferInfo(handle_, &info) != 0;
  }
  // The attributes of the cells of row `y`.
  std::vector<WORD> row(SHORT y, SHORT width) const {
    std::vector<WORD> attributes(static_cast<std::size_t>(width));
    DWORD read = 0;
    ::ReadConsoleOutputAttribute(handle_, attributes.data(), static_cast<DWORD>(width),
                                 COORD{0, y}, &read);
    attributes.resize(read);
    return attributes;
  }

 private:
  HANDLE handle_;
};

TEST(ConsoleCleanupConsole, TheConsoleGetsItsAttributeBackOnAFreshLine) {
  const struct {
    const char* written;  // after the paint, in its attribute
    SHORT fresh_line;     // where the cursor is then
  } cases[] = {
      {"Number of holes [5] ? ", 1}, {"", 0},  // already at the start of a line
  };
  constexpr WORD kOwn = 0x07, kPainted = 0x2E;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.written);
    const ConsoleBuffer console;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!console.info(info))
      GTEST_SKIP() << "no console whose cells can be read (wine without a terminal)";
    const SHORT width = info.dwSize.X;
    ::SetConsoleTextAttribute(console.handle(), kOwn);
    set_signal_console_attribute(console.handle(), kOwn);
    DWORD done = 0;
    ::FillConsoleOutputAttribute(console.handle(), kPainted,
                                 static_cast<DWORD>(width) * 3, COORD{0, 0}, &done);
    ::SetConsoleTextAttribute(console.handle(), kPainted);
    ::WriteConsoleA(console.handle(), row.written,
                    static_cast<DWORD>(std::strlen(row.written)), &done, nullptr);

    EXPECT_TRUE(clean_up_for_console_event(CTRL_C_EVENT));
    set_signal_console_attribute(nullptr, 0);
    ASSERT_TRUE(console.info(info));
    EXPECT_EQ(info.wAttributes, kOwn);
    EXPECT_EQ(info.dwCursorPosition.X, 0);
    EXPECT_EQ(info.dwCursorPosition.Y, row.fresh_line);
    EXPECT_EQ(console.row(row.fresh_line, width),
              std::vector<WORD>(static_cast<std::size_t>(width), kOwn));
    // The cells painted before keep their colours.
    if (row.fresh_line > 0) {
      EXPECT_EQ(console.row(0, width).back(), kPainted);
    }
  }
}

TEST(ConsoleCleanupConsole, NothingRegisteredLeavesTheConsoleAlone) {
  const ConsoleBuffer console;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!console.info(info))
    GTEST_SKIP() << "no console whose cells can be read (wine without a terminal)";
  set_signal_console_attribute(console.handle(), 0x07);
  set_signal_console_attribute(nullptr, 0);  // given back at the run's end
  ::SetConsoleTextAttribute(console.handle(), 0x2E);
  EXPECT_TRUE(clean_up_for_console_event(CTRL_C_EVENT));
  ASSERT_TRUE(console.info(info));
  EXPECT_EQ(info.wAttributes, 0x2E);
}

}  // namespace
}  // namespace host
