// Runs the built boltcircle in a child process, for end-to-end tests that
// choose its standard streams, its working directory and its user, on POSIX
// and on Windows.
//
//   ChildRun run{.dir = dir, .answers = "4\n"};
//   run.stdout_as = ChildRun::Stdout::kClosed;
//   const ChildOutcome outcome = run_program(BOLTCIRCLE_PATH, run);
//   outcome.exited, outcome.status, outcome.console
//
//   run_program(BOLTCIRCLE_PATH, {.dir = dir, .arguments = {"--help"}})
//   run_program(BOLTCIRCLE_PATH, {.dir = dir, .answers = "32767\n",
//                                 .file_size_limit = 4096})
//   run_program(BOLTCIRCLE_PATH, {.dir = dir, .answers = "32767\n", .signal = SIGTERM,
//                                 .signal_after = std::chrono::milliseconds(3)})
//
// The end-to-end tests run them through their fixture (e2e_test.h).
//
// Standard input is a file "answers" in `io` (or in `dir` when `io` is empty);
// standard output, unless chosen otherwise, the file "console" there; standard
// error the file "errors" there.

#ifndef TESTING_E2E_CHILD_H_
#define TESTING_E2E_CHILD_H_

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/files.h"

namespace test_support {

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

// The user and group that an unprivileged run takes when the tests run as
// root on POSIX.
inline constexpr unsigned kNobody = 65534;

inline constexpr std::uint64_t kNoFileSizeLimit = UINT64_MAX;  // nor other limit

struct ChildRun {
  enum class Stdout {
    kFile,        // the file "console"
    kClosed,      // no descriptor 1 at all
    kFull,        // /dev/full: every write fails with ENOSPC (POSIX only)
    kBrokenPipe,  // a pipe whose reader has gone: EPIPE, and SIGPIPE by default
  };

  fs::path dir = {};  // the working directory
  fs::path io = {};   // where the files of the standard streams are
  std::string answers = {};
  Stdout stdout_as = Stdout::kFile;
  bool stdin_closed = false;
  // As user and group nobody when the tests run as root, so that file
  // permissions hold; as the tests' own user otherwise, and on Windows.
  bool unprivileged = false;
  std::vector<std::string> arguments = {};  // after the program's name
  // The largest file the program may write, in bytes (RLIMIT_FSIZE, with
  // SIGXFSZ at its default); POSIX only.
  std::uint64_t file_size_limit = kNoFileSizeLimit;
  // The most address space the program may take, in bytes (RLIMIT_AS, as a
  // shell's ulimit -v sets it); POSIX only.
  std::uint64_t address_space_limit = kNoFileSizeLimit;
  // A signal sent to the program `signal_after` its start; 0 for none. A
  // signal that dumps a core dumps none. On Windows SIGINT is Ctrl-C and
  // SIGBREAK Ctrl-Break, sent to a console of the program's own (a hidden
  // one).
  int signal = 0;
  std::chrono::microseconds signal_after = {};
  // When not empty: the signal is sent `signal_after` a file whose name
  // starts with this appears in `dir`, instead of after the start.
  std::string signal_once_file = {};
};

struct ChildOutcome {
  bool exited = false;     // false: ended by a signal
  int status = -1;         // the exit status, or the signal's number
  std::string console;     // what reached the file "console"
  std::string errors;      // what reached standard error
  bool signalled = false;  // the ChildRun's signal was sent (wine sends no Ctrl-Break)
  // With signal_once_file: whether such a file was still there just before
  // the signal was sent (false also when none ever appeared).
  bool signal_met_file = false;
};

// The files of a run's standard streams, made ready for it: "answers" holds
// the answers, "console" and "errors" are gone. For the two runners.
struct StreamFiles {
  fs::path answers, console, errors;
};
inline StreamFiles prepare_stream_files(const ChildRun& run) {
  const fs::path io = run.io.empty() ? run.dir : run.io;
  StreamFiles files{io / "answers", io / "console", io / "errors"};
  std::ofstream(files.answers, std::ios::binary) << run.answers;
  fs::remove(files.console);
  fs::remove(files.errors);
  return files;
}

// Runs `program` as `run` describes and waits for it: a fork and exec on
// POSIX (e2e_child_posix.cc), CreateProcess with the standard handles given
// on Windows (e2e_child_win32.cc). An outcome that did not exit is an end by a
// signal on POSIX and by an exception (a status of C0000000h and up, such as
// an access violation) on Windows. What cannot be set up gives the outcome of
// a run that did not start: not exited, status -1.
ChildOutcome run_program(const char* program, const ChildRun& run);

// Whether this host has a ChildRun::Stdout::kFull, a device on which every
// write fails; Windows has none.
bool have_full_device();

}  // namespace test_support

#endif  // TESTING_E2E_CHILD_H_
