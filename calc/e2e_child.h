// Runs the built boltcircle in a child process, for end-to-end tests that
// choose its standard streams, its working directory and its user.
//
//   ChildRun run{.dir = dir, .answers = "4\n"};
//   run.stdout_as = ChildRun::Stdout::kClosed;
//   const ChildOutcome outcome = run_boltcircle(run);
//   outcome.exited, outcome.status, outcome.console
//
//   run_boltcircle({.dir = dir, .arguments = {"--help"}})
//   run_boltcircle({.dir = dir, .answers = "32767\n", .file_size_limit = 4096})
//   run_boltcircle({.dir = dir, .answers = "32767\n", .signal = SIGTERM,
//                   .signal_after = std::chrono::milliseconds(3)})
//
// Standard input is a file "answers" in `io` (or in `dir` when `io` is empty);
// standard output, unless chosen otherwise, the file "console" there; standard
// error the file "errors" there.

#ifndef CALC_E2E_CHILD_H_
#define CALC_E2E_CHILD_H_

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace calc_e2e {

namespace fs = std::filesystem;

// The dialogue of a piped run, whose lines end in CR LF. The prompts follow
// one another on one line: a piped answer is not echoed.
inline constexpr char kTitle[] = "KESTRAMOND COMPUTATIONS\r\n\r\n";
inline constexpr char kPrompts[] =
    "Number of holes [5] ? Radius of bolt circle [1] ? Diameter of bolt holes [0.5] ? "
    "Angular offset of first hole [0 deg] ? X offset of bolt circle center [0] ? "
    "Y offset of bolt circle center [0] ? ";
inline constexpr char kWarning[] = "\r\nWARNING: HOLES WILL OVERLAP !\r\n";
inline constexpr char kClosing[] = "\r\nYour data is on: KESTRAMO.DAT\r\n";
inline constexpr char kOpenFailed[] = "FAILED TO OPEN OUTPUT FILE: KESTRAMO.DAT\r\n";
inline constexpr char kWriteFailed[] = "FAILED TO WRITE OUTPUT FILE: KESTRAMO.DAT\r\n";
inline constexpr char kNoHoles[] = "\r\nERROR: THE NUMBER OF HOLES MUST NOT BE 0 !\r\n";

// The user that an unprivileged run takes when the tests run as root.
inline constexpr uid_t kNobody = 65534;

struct ChildRun {
  enum class Stdout {
    kFile,        // the file "console"
    kClosed,      // no descriptor 1 at all
    kFull,        // /dev/full: every write fails with ENOSPC
    kBrokenPipe,  // a pipe whose reader has gone: EPIPE, and SIGPIPE by default
  };

  fs::path dir = {};  // the working directory
  fs::path io = {};   // where the files of the standard streams are
  std::string answers = {};
  Stdout stdout_as = Stdout::kFile;
  bool stdin_closed = false;
  // As user and group nobody when the tests run as root, so that file
  // permissions hold; as the tests' own user otherwise.
  bool unprivileged = false;
  std::vector<std::string> arguments = {};  // after the program's name
  // The largest file the program may write, in bytes (RLIMIT_FSIZE).
  rlim_t file_size_limit = RLIM_INFINITY;
  // A signal sent to the program `signal_after` its start; 0 for none.
  int signal = 0;
  std::chrono::microseconds signal_after = {};
};

struct ChildOutcome {
  bool exited = false;  // false: ended by a signal
  int status = -1;      // the exit status, or the signal's number
  std::string console;  // what reached the file "console"
  std::string errors;   // what reached standard error
};

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs `program` as `run` describes and waits for it.
inline ChildOutcome run_program(const char* program, const ChildRun& run) {
  const fs::path io = run.io.empty() ? run.dir : run.io;
  const fs::path answers = io / "answers", console = io / "console",
                 errors = io / "errors";
  std::ofstream(answers, std::ios::binary) << run.answers;
  fs::remove(console);
  fs::remove(errors);

  // The argument vector is made before the fork: the child may not allocate.
  std::vector<const char*> argv = {program};
  for (const std::string& argument : run.arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);

  int pipe_ends[2] = {-1, -1};
  if (run.stdout_as == ChildRun::Stdout::kBrokenPipe) {
    if (::pipe(pipe_ends) != 0) return {};
    ::close(pipe_ends[0]);
  }

  const pid_t child = ::fork();
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    auto redirect = [](const char* path, int flags, int fd) {
      const int opened = ::open(path, flags, 0644);
      if (opened < 0 || ::dup2(opened, fd) < 0) ::_exit(126);
      ::close(opened);
    };
    if (::chdir(run.dir.c_str()) != 0) ::_exit(126);
    redirect(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
    if (run.stdin_closed) {
      ::close(STDIN_FILENO);
    } else {
      redirect(answers.c_str(), O_RDONLY, STDIN_FILENO);
    }
    switch (run.stdout_as) {
      case ChildRun::Stdout::kFile:
        redirect(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
        break;
      case ChildRun::Stdout::kClosed:
        ::close(STDOUT_FILENO);
        break;
      case ChildRun::Stdout::kFull:
        redirect("/dev/full", O_WRONLY, STDOUT_FILENO);
        break;
      case ChildRun::Stdout::kBrokenPipe:
        if (::dup2(pipe_ends[1], STDOUT_FILENO) < 0) ::_exit(126);
        ::close(pipe_ends[1]);
        break;
    }
    // The test runner may ignore SIGPIPE, and an ignored signal stays ignored
    // across exec: the program must meet the default.
    ::signal(SIGPIPE, SIG_DFL);
    // Likewise the signal the test sends (nohup ignores SIGHUP).
    if (run.signal != 0) ::signal(run.signal, SIG_DFL);
    if (run.unprivileged && ::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
          ::setuid(kNobody) != 0)
        ::_exit(126);
    }
    if (run.file_size_limit != RLIM_INFINITY) {
      const rlimit limit{run.file_size_limit, run.file_size_limit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
      // As a shell's ulimit leaves it: SIGXFSZ at its default, which ends
      // the program unless it sees to it.
      ::signal(SIGXFSZ, SIG_DFL);
    }
    ::execv(program, const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  if (pipe_ends[1] >= 0) ::close(pipe_ends[1]);
  if (child > 0 && run.signal != 0) {
    std::this_thread::sleep_for(run.signal_after);
    ::kill(child, run.signal);
  }

  ChildOutcome outcome;
  int raw = 0;
  if (child < 0 || ::waitpid(child, &raw, 0) != child) return outcome;
  outcome.exited = WIFEXITED(raw);
  outcome.status = outcome.exited ? WEXITSTATUS(raw) : WTERMSIG(raw);
  outcome.console = read_file(console);
  outcome.errors = read_file(errors);
  return outcome;
}

inline ChildOutcome run_boltcircle(const ChildRun& run) {
  return run_program(BOLTCIRCLE_PATH, run);
}

}  // namespace calc_e2e

#endif  // CALC_E2E_CHILD_H_
