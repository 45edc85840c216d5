/*
 * Checks the POSIX host through the public interface, with real descriptors in place of a fake.
 * Screen output is caught by putting a pipe or a pseudo-terminal on standard output for the length
 * of a call and reading the other end. Closed standard streams are tried in forked children, which
 * report by exit status. The tests share the one object behind host(), so its state carries over
 * from one to the next.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "pc/pc.h"
#include "pc/terminal_text.h"

namespace pc {
namespace {

// Runs `body` with standard output on `fd`, then puts it back.
template <typename Body>
void with_stdout_on(int fd, Body body) {
  // Text still buffered by the test runner would otherwise come out on `fd` after the switch.
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  // A failed ASSERT returns from this helper alone; the calling test goes on.
  ASSERT_GE(saved, 0);
  ASSERT_GE(::dup2(fd, STDOUT_FILENO), 0);
  // The POSIX devices write straight to the descriptor, past stdio, so the screen's output needs
  // no flush before standard output is put back.
  body();
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
}

// Reads from `fd` until `size` bytes have come or `wait_ms` passes without
// more, then takes whatever else is already there.
std::string read_text(int fd, std::size_t size, int wait_ms) {
  std::string text;
  pollfd ready{fd, POLLIN, 0};
  // The wait applies to each poll, not to the whole read. With `size` 40, a first chunk of 25
  // bytes waits again for up to `wait_ms`; once 40 are in, the timeout is 0 and only surplus bytes
  // already there are taken, so that output beyond the expected text shows up in the comparison.
  while (::poll(&ready, 1, text.size() < size ? wait_ms : 0) == 1 &&
         (ready.revents & POLLIN) != 0) {
    char chunk[256];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

void set_up_screen() {
  host().set_video_mode(3);
  host().set_background(2);
  host().set_text_colour(14);
  host().clear_screen(0);
}

TEST(PosixPc, ScreenCallsWriteNothingWhenStdoutIsNotATerminal) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  with_stdout_on(pipe_fds[1], set_up_screen);
  ::close(pipe_fds[1]);
  // With `size` 0 the poll does not wait, so an empty pipe gives an empty string at once.
  EXPECT_EQ(read_text(pipe_fds[0], 0, 0), "");
  ::close(pipe_fds[0]);
}

TEST(PosixPc, ScreenCallsDriveATerminalWithControlSequencesAndGiveItBack) {
  // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test process.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    GTEST_SKIP() << "no pseudo-terminal on this host";
  }
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  // A terminal with colour, whatever the tests' own environment.
  ::setenv("TERM", "xterm", 1);
  ::unsetenv("NO_COLOR");

  with_stdout_on(terminal, [] {
    set_up_screen();
    host().clear_screen(1);  // not a known area: nothing
    give_back_terminal();
  });
  std::array<char, kClearScreenTextCapacity> buffer;
  // One clearing text and one end text are the whole of it: the mode and colour calls, and the
  // clearing of area 1, must add no bytes. The pair {2, 14} is the background and text colour
  // given in set_up_screen.
  const std::string expected =
      std::string(clear_screen_text(Terminal::kColour, {2, 14}, 80, buffer)) +
      end_text(Terminal::kColour, Cursor::kAtLineStart);
  EXPECT_EQ(read_text(master, expected.size(), 2000), expected);

  ::close(terminal);
  ::close(master);
}

TEST(PosixPc, StandardStreamsClosedAtTheStartAreToldAndTakeTheNullDevice) {
#ifdef BOLTCIRCLE_TESTS_UNDER_EMULATOR
  GTEST_SKIP() << "a child forked under qemu-user for i386 hangs as it installs the "
                  "signal handlers; the native build runs this";
#endif
  struct stat null_device {};
  ASSERT_EQ(::stat("/dev/null", &null_device), 0);
  // The -1 closes nothing, so that a run with its streams intact must report none as closed.
  for (const int closed : {-1, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    SCOPED_TRACE(closed);
    // A child takes the closed descriptor and the signal handlers with it when it ends. It leaves
    // by _exit, which does not flush the runner's buffered output that fork copied.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (closed >= 0) ::close(closed);
      const StandardStreams streams = prepare_standard_streams();
      // Comparing all three flags also catches a stream wrongly told as closed: with descriptor 1
      // closed, only output_was_closed may be true.
      const bool told = streams.input_was_closed == (closed == STDIN_FILENO) &&
                        streams.output_was_closed == (closed == STDOUT_FILENO) &&
                        streams.error_was_closed == (closed == STDERR_FILENO);
      struct stat now {};
      // st_rdev names the device behind the node, so equal numbers on a character device mean the
      // same null device.
      const bool on_null =
          closed < 0 || (::fstat(closed, &now) == 0 &&
                         now.st_rdev == null_device.st_rdev && S_ISCHR(now.st_mode));
      ::_exit(told ? (on_null ? 0 : 2) : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False when a signal ended the child, in which case there is no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: not told which was closed; 2: not the null device";
  }
}

TEST(PosixPc, ClockCountsMillisecondsFromProgramStart) {
  const std::int32_t first = host().clock_ms();
  EXPECT_GE(first, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_GE(host().clock_ms() - first, 30);
}

TEST(PosixPc, SpeakerGatePortReadsBackTheLastByteWritten) {
  // 0x30 has bits 0 and 1 clear.
  host().outportb(kSpeakerGatePort, 0x30);  // gate bits clear: no tone
  EXPECT_EQ(host().inportb(kSpeakerGatePort), 0x30);
  host().outportb(kSpeakerGatePort, 0x00);
}

}  // namespace
}  // namespace pc
