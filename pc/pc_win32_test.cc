/*
 * Checks the Windows host through the public interface, with standard output moved to a scratch
 * file whose bytes are then compared. The clock and speaker port tests need no such file and call
 * the shared host() directly.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pc/pc.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Runs `body` with standard output on the file `path`, then puts it back, and
// returns what reached the file.
template <typename Body>
std::string stdout_of(const fs::path& path, Body body) {
  std::fflush(stdout);
  const int saved = ::_dup(::_fileno(stdout));
  const int file = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                            _S_IREAD | _S_IWRITE);
  // EXPECT, since an ASSERT cannot return from a function that gives back a string.
  EXPECT_GE(saved, 0);
  EXPECT_GE(file, 0);
  ::_dup2(file, ::_fileno(stdout));
  ::_close(file);
  body();
  // Text from fputs may still sit in the stdio buffer; it must reach the file before the
  // descriptor is put back.
  std::fflush(stdout);
  ::_dup2(saved, ::_fileno(stdout));
  ::_close(saved);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The process id keeps runs at the same time apart, and `name` the tests within one run.
fs::path scratch_file(const char* name) {
  return fs::temp_directory_path() /
         (std::string("pc_win32_test_") + std::to_string(::GetCurrentProcessId()) + name);
}

TEST(Win32Pc, StandardOutputIsBinarySoEachLineEndIsWrittenOnce) {
  const fs::path path = scratch_file("_binary");
  const std::string written = stdout_of(path, [] {
    prepare_standard_streams();
    std::fputs("CR LF\r\nLF\n", stdout);
  });
  // Text mode would put a CR before each LF, making these 10 bytes 12: CR CR LF, then CR LF.
  EXPECT_EQ(written, "CR LF\r\nLF\n");
  fs::remove(path);
}

// A disk file has no console mode, so is_console answers false.
TEST(Win32Pc, ScreenCallsWriteNothingWhenStdoutIsNotAConsole) {
  const fs::path path = scratch_file("_screen");
  const std::string written = stdout_of(path, [] {
    host().set_video_mode(3);
    host().set_background(2);
    host().set_text_colour(14);
    host().clear_screen(0);
  });
  EXPECT_EQ(written, "");
  fs::remove(path);
}

TEST(Win32Pc, ClockCountsMillisecondsFromProgramStart) {
  const std::int32_t first = host().clock_ms();
  EXPECT_GE(first, 0);
  ::Sleep(30);
  // clock_ms drops the fraction, which costs nothing here: 5.9 ms reads 5 and 35.9 ms reads 35,
  // still 30 apart.
  EXPECT_GE(host().clock_ms() - first, 30);
}

TEST(Win32Pc, SpeakerGatePortReadsBackTheLastByteWritten) {
  host().outportb(kSpeakerGatePort, 0x30);  // gate bits clear: no tone
  EXPECT_EQ(host().inportb(kSpeakerGatePort), 0x30);
  host().outportb(kSpeakerGatePort, 0x00);
}

}  // namespace
}  // namespace pc
