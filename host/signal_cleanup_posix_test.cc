#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/output_file.h"
#include "host/signal_cleanup.h"
#include "testing/ending_signals.h"

namespace host {
namespace {

namespace fs = std::filesystem;

struct Ended {
  bool by_signal;
  int number;           // the signal, or the exit status
  std::string written;  // what reached standard output
};

// Runs `body` in a child whose standard output is a pipe, after
// install_signal_cleanup().
template <typename Body>
Ended in_child(Body body) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return {false, -1, ""};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    body();
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string written;
  char chunk[256];
  for (ssize_t got; (got = ::read(pipe_ends[0], chunk, sizeof chunk)) > 0;)
    written.append(chunk, static_cast<std::size_t>(got));
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return {true, WTERMSIG(status), written};
  return {false, WEXITSTATUS(status), written};
}

class SignalCleanup : public testing::Test {
 protected:
  void SetUp() override {
#ifdef BOLTCIRCLE_TESTS_UNDER_EMULATOR
    GTEST_SKIP() << "qemu-user does not deliver a signal raised in its own handler "
                    "to a forked child; the native build runs this";
#endif
    char name[] = "/tmp/signal_cleanup_test_XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    report_ = dir_ / "KESTRAMO.DAT";
    std::ofstream(report_, std::ios::binary) << "earlier";
  }
  void TearDown() override {
    fs::remove_all(dir_);
  }

  std::string report() const {
    std::ifstream in(report_, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  long entries() const {
    return std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
  }

  fs::path dir_;
  fs::path report_;
};

TEST_F(SignalCleanup, EachSignalGivesTheTerminalBackRemovesTheTemporaryFileAndEnds) {
  for (const int signal_number : test_support::kEndingSignals) {
    SCOPED_TRACE(signal_number);
    const Ended ended = in_child([&] {
      // No core file from SIGQUIT or SIGXCPU.
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      // The tests may have been started with some of them ignored (nohup).
      std::signal(signal_number, SIG_DFL);
      install_signal_cleanup();
      set_signal_terminal_text("\x1b[0m\r\n\x1b[J");
      OutputFile file;
      if (file.open(report_.c_str()) != 0 || file.write("half a report") != 0) ::_exit(3);
      std::raise(signal_number);
      ::_exit(4);  // not reached: the signal ends the program
    });
    EXPECT_TRUE(ended.by_signal) << "exit status " << ended.number;
    EXPECT_EQ(ended.number, signal_number);
    EXPECT_EQ(ended.written, "\x1b[0m\r\n\x1b[J");
    EXPECT_EQ(report(), "earlier");
    EXPECT_EQ(entries(), 1) << "the temporary file is removed";
  }
}

TEST_F(SignalCleanup, SignalsOfAFaultKeepTheirHandling) {
  // A crash leaves its core to debug: the handling is what it was before (the
  // default, or a sanitizer's), and where it is the default, nothing is
  // written before the program ends.
  for (const int signal_number :
       {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
    SCOPED_TRACE(signal_number);
    struct sigaction here {};
    ASSERT_EQ(::sigaction(signal_number, nullptr, &here), 0);
    const bool by_default = here.sa_handler == SIG_DFL;
    const Ended ended = in_child([&] {
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      struct sigaction before {};
      ::sigaction(signal_number, nullptr, &before);
      install_signal_cleanup();
      set_signal_terminal_text("text");
      struct sigaction after {};
      ::sigaction(signal_number, nullptr, &after);
      if (after.sa_handler != before.sa_handler) ::_exit(5);
      if (by_default) std::raise(signal_number);
      ::_exit(0);
    });
    if (by_default) {
      EXPECT_TRUE(ended.by_signal) << "exit status " << ended.number;
      EXPECT_EQ(ended.number, signal_number);
    } else {
      EXPECT_FALSE(ended.by_signal);
      EXPECT_EQ(ended.number, 0) << "the handler was replaced";
    }
    EXPECT_EQ(ended.written, "");
  }
}

TEST_F(SignalCleanup,
       AStopGivesTheTerminalBackAndAContinueOffTheForegroundWritesNothing) {
  // Standard output is a pipe, never a terminal's foreground: the stop's text
  // comes, the colours do not. In a process group of its own whose parent is
  // in this session, so that the stop is not discarded.
  const Ended ended = in_child([] {
    const pid_t stopping = ::fork();
    if (stopping == 0) {
      ::setpgid(0, 0);
      install_signal_cleanup();
      set_signal_terminal_text("[given back]");
      set_signal_resume_text("[colours]");
      std::raise(SIGTSTP);
      ::write(STDOUT_FILENO, "[continued]", 11);
      ::_exit(0);
    }
    int status = 0;
    if (::waitpid(stopping, &status, WUNTRACED) != stopping || !WIFSTOPPED(status))
      ::_exit(6);
    ::kill(stopping, SIGCONT);
    if (::waitpid(stopping, &status, 0) != stopping || !WIFEXITED(status)) ::_exit(7);
    ::_exit(WEXITSTATUS(status));
  });
  EXPECT_FALSE(ended.by_signal) << "ended by " << ended.number;
  EXPECT_EQ(ended.number, 0);
  EXPECT_EQ(ended.written, "[given back][continued]");
}

TEST_F(SignalCleanup, NothingToUndoAndSignalsStartedIgnoredStayIgnored) {
  const Ended plain = in_child([] {
    std::signal(SIGTERM, SIG_DFL);
    install_signal_cleanup();
    std::raise(SIGTERM);
  });
  EXPECT_TRUE(plain.by_signal);
  EXPECT_EQ(plain.number, SIGTERM);
  EXPECT_EQ(plain.written, "");

  const Ended ignored = in_child([] {
    std::signal(SIGHUP, SIG_IGN);
    install_signal_cleanup();
    set_signal_terminal_text("text");
    std::raise(SIGHUP);
    std::raise(SIGXFSZ);  // ignored too
  });
  EXPECT_FALSE(ignored.by_signal) << "ended by " << ignored.number;
  EXPECT_EQ(ignored.number, 0);
  EXPECT_EQ(ignored.written, "");
}

}  // namespace
}  // namespace host
