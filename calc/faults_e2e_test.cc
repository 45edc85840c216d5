// Faults of the platform around a run of the built boltcircle: a report that
// cannot be opened or written (a full disk, a file-size limit), signals in the
// middle of the report, and standard streams that are closed or cannot be
// written. The report is the product: a console that cannot be written does
// not change the exit status, and the report is written all the same; a
// report that cannot be written whole leaves the earlier one as it was.
//
// Where permissions must hold, the program runs as nobody when the tests run
// as root, from a copy in a directory that nobody can reach.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#include <sys/mount.h>
#endif

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "testing/e2e_test.h"

namespace {

namespace fs = std::filesystem;
using test_support::ChildOutcome;
using test_support::ChildRun;
using test_support::EndToEndTest;
using test_support::kClosing;
using test_support::kOpenFailed;
using test_support::kWarning;
using test_support::kWriteFailed;
const std::string kDialogue = std::string(test_support::kTitle) + test_support::kPrompts;

const std::string kEarlier = "an earlier report\r\n";
// 32767 holes: a report of 1.4 MB.
const char kLongReport[] = "32767\n5000\n";

class Faults : public EndToEndTest {
 protected:
  Faults() : EndToEndTest("boltcircle_faults") {}

  // root/bin holds the program, root/io the files of its standard streams
  // and root/work is its working directory.
  void SetUp() override {
    for (const char* dir : {"bin", "io", "work"}) fs::create_directories(root() / dir);
    for (const fs::path& dir : {root(), root() / "bin", root() / "io", root() / "work"})
      fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
    fs::copy_file(BOLTCIRCLE_PATH, root() / "bin" / "boltcircle");
    set_boltcircle(root() / "bin" / "boltcircle");
    set_work(root() / "work");
  }
  // The scratch directory must be writable again to be removed.
  void TearDown() override {
#ifndef _WIN32
    if (mounted_) ::umount2(work().c_str(), MNT_DETACH);
#endif
    fs::permissions(work(), fs::perms::owner_all, fs::perm_options::add);
  }

  const fs::path& root() const {
    return scratch();
  }

  // The names in the working directory: no temporary file may be left.
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(work()))
      found.insert(entry.path().filename().string());
    return found;
  }

  // Runs with the files of the standard streams in root/io.
  ChildOutcome run(ChildRun setup, const std::string& errors = "") const {
    setup.io = root() / "io";
    return EndToEndTest::run(setup, errors);
  }
  ChildOutcome run_unchecked(ChildRun setup) const {
    setup.io = root() / "io";
    return EndToEndTest::run_unchecked(setup);
  }

#ifndef _WIN32
  // Mounts a tmpfs of `size` on the working directory, in a mount namespace
  // of this test's process, so that nothing outside it sees the mount; false
  // (with the reason in `why`) where this process may not.
  bool mount_small_disk(const char* size, std::string& why) {
    if (::geteuid() != 0) {
      why = "mounting a tmpfs needs root";
      return false;
    }
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      why = std::string("no mount namespace of our own: ") + std::strerror(errno);
      return false;
    }
    const std::string options = std::string("size=") + size + ",mode=0755";
    if (::mount("tmpfs", work().c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why = std::string("no tmpfs: ") + std::strerror(errno);
      return false;
    }
    mounted_ = true;
    return true;
  }
#endif

  bool mounted_ = false;

#ifdef _WIN32
  // Ctrl-C or Ctrl-Break (`signal`, SIGINT or SIGBREAK) at a spread of moments
  // of a long report (sent once the program's console is there): the report
  // is the earlier one and the status Ctrl-C's, or the run completed first
  // with the whole new one; no temporary file is left. False when this host
  // could not send the event at all.
  bool console_events_leave_the_earlier_report_or_the_whole_one(int signal) const {
    ChildOutcome outcome = run({.answers = kLongReport});
    EXPECT_EQ(outcome.status, 0);
    const std::string whole = report();
    EXPECT_GT(whole.size(), 1000000u);
    int ended_by_event = 0, completed = 0, before_handler = 0;
    for (int delay_ms = 0; delay_ms < 60; delay_ms += 6) {
      SCOPED_TRACE(testing::Message() << "after " << delay_ms << " ms");
      std::ofstream(report_path(), std::ios::binary) << kEarlier;
      outcome = run_unchecked({.answers = kLongReport,
                               .signal = signal,
                               .signal_after = std::chrono::milliseconds(delay_ms)});
      if (!outcome.signalled) return false;
      const std::string now = report();
      EXPECT_TRUE(now == kEarlier || now == whole)
          << "a report of " << now.size() << " bytes";
      if (outcome.exited && now == kEarlier) {
        // Before the program had installed its handler, and so before its
        // first byte: wine's own handler ends with 0 (Windows' with C000013Ah).
        ++before_handler;
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.console, "");
      } else if (outcome.exited) {
        ++completed;
        EXPECT_EQ(outcome.status, 0);
        EXPECT_TRUE(now == whole);
      } else {
        ++ended_by_event;
        EXPECT_EQ(static_cast<DWORD>(outcome.status), STATUS_CONTROL_C_EXIT);
      }
      EXPECT_EQ(names(), std::set<std::string>{calc::kReportName});
    }
    EXPECT_GT(ended_by_event, 0) << completed << " runs completed first, "
                                 << before_handler << " ended before the handler";
    return true;
  }
#endif
};

TEST_F(Faults, AReportThatCannotBeOpenedFailsWithStatus1) {
  const std::string earlier = "an earlier report\r\n";

  // A read-only report of an earlier run: kept as it was.
  std::ofstream(report_path(), std::ios::binary) << earlier;
  fs::permissions(report_path(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#ifdef _WIN32
  // Wine run as root writes read-only files all the same, as root may.
  if (std::FILE* probe = std::fopen(report_path().string().c_str(), "ab")) {
    std::fclose(probe);
    GTEST_SKIP() << "this host lets the tests' user write a read-only file";
  }
#endif
  ChildOutcome outcome = run({.answers = "\n", .unprivileged = true},
                             "boltcircle: KESTRAMO.DAT: Permission denied\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, kDialogue + kOpenFailed);
  EXPECT_EQ(report(), earlier);

  // The same in a directory where the user could make the new report and
  // rename it over the earlier one.
  fs::permissions(work(), fs::perms::all);
  outcome = run({.answers = "\n", .unprivileged = true},
                "boltcircle: KESTRAMO.DAT: Permission denied\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, kDialogue + kOpenFailed);
  EXPECT_EQ(report(), earlier);
  EXPECT_EQ(names(), std::set<std::string>{calc::kReportName});
  fs::remove(report_path());
  fs::permissions(work(), fs::perms::others_write | fs::perms::group_write,
                  fs::perm_options::remove);

#ifdef _WIN32
  GTEST_SKIP() << "a Windows directory has no permission bits that keep files out";
#endif
  // A working directory where no file can be made: the message names it.
  fs::permissions(
      work(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
      fs::perm_options::remove);
  outcome = run({.answers = "\n", .unprivileged = true},
                "boltcircle: cannot make a file in .: Permission denied\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, kDialogue + kOpenFailed);
  EXPECT_FALSE(fs::exists(report_path()));
}

// A full disk, a file-size limit, links, modes and signals are POSIX's.
#ifndef _WIN32
TEST_F(Faults, AFullDiskKeepsTheEarlierReport) {
  std::string why;
  if (!mount_small_disk("8k", why)) GTEST_SKIP() << why;
  std::ofstream(report_path(), std::ios::binary) << kEarlier;
  const ChildOutcome outcome = run({.answers = kLongReport},
                                   "boltcircle: KESTRAMO.DAT: No space left on device\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, kDialogue + kWriteFailed);
  EXPECT_EQ(report(), kEarlier);
  EXPECT_EQ(names(), std::set<std::string>{calc::kReportName});

  // A report that fits is written on the same disk.
  EXPECT_EQ(run({.answers = "\n"}).status, 0);
  EXPECT_NE(report().find("   5    288.0000"), std::string::npos);
}

TEST_F(Faults, AFileSizeLimitIsAWriteErrorThatKeepsTheEarlierReport) {
  std::ofstream(report_path(), std::ios::binary) << kEarlier;
  const ChildOutcome outcome = run({.answers = kLongReport, .file_size_limit = 4096},
                                   "boltcircle: KESTRAMO.DAT: File too large\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, kDialogue + kWriteFailed);
  EXPECT_EQ(report(), kEarlier);
  EXPECT_EQ(names(), std::set<std::string>{calc::kReportName});
}

TEST_F(Faults, ASymlinkedReportStaysALinkToTheNewReport) {
  fs::create_directory(root() / "reports");
  const fs::path real = root() / "reports" / "bolts.dat";
  std::ofstream(real, std::ios::binary) << kEarlier;
  fs::create_symlink("../reports/bolts.dat", report_path());
  EXPECT_EQ(run({.answers = "\n"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(report_path()));
  EXPECT_EQ(fs::read_symlink(report_path()), "../reports/bolts.dat");
  EXPECT_NE(test_support::read_file(real).find("   5    288.0000"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(root() / "reports"), {}), 1);
}

TEST_F(Faults, TheReportKeepsTheModeOfTheEarlierOneOrTakesTheUmask) {
  struct stat status {};
  for (const mode_t mode : {0600u, 0640u, 0666u}) {
    SCOPED_TRACE(mode);
    std::ofstream(report_path(), std::ios::binary) << kEarlier;
    ASSERT_EQ(::chmod(report_path().c_str(), mode), 0);
    EXPECT_EQ(run({.answers = "\n"}).status, 0);
    ASSERT_EQ(::stat(report_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode);
    EXPECT_NE(report(), kEarlier);
  }
  fs::remove(report_path());
  const mode_t earlier_umask = ::umask(027);  // the child's umask
  const ChildOutcome outcome = run({.answers = "\n"});
  ::umask(earlier_umask);
  EXPECT_EQ(outcome.status, 0);
  ASSERT_EQ(::stat(report_path().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(Faults, ASignalDuringTheReportLeavesTheEarlierOneOrTheWholeNewOne) {
  // Each signal at a spread of moments: the report is either the earlier one
  // (the signal came first, the status is its own) or the whole new one.
  ASSERT_EQ(run({.answers = kLongReport}).status, 0);
  const std::string whole = report();
  ASSERT_GT(whole.size(), 1000000u);
  int ended_by_signal = 0, completed = 0;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (int delay_ms = 0; delay_ms < 60; delay_ms += 6) {
      SCOPED_TRACE(testing::Message()
                   << "signal " << signal << " after " << delay_ms << " ms");
      std::ofstream(report_path(), std::ios::binary) << kEarlier;
      const ChildOutcome outcome =
          run_unchecked({.answers = kLongReport,
                         .signal = signal,
                         .signal_after = std::chrono::milliseconds(delay_ms)});
      // A signal after the rename, before the exit, ends the run with the
      // signal's status and the whole new report.
      const std::string now = report();
      EXPECT_TRUE(now == kEarlier || now == whole)
          << "a report of " << now.size() << " bytes";
      if (outcome.exited) {
        ++completed;
        EXPECT_EQ(outcome.status, 0);
        EXPECT_TRUE(now == whole);
      } else {
        ++ended_by_signal;
        EXPECT_EQ(outcome.status, signal);
      }
      EXPECT_EQ(names(), std::set<std::string>{calc::kReportName});
    }
  }
  // Most runs take longer than the first delays.
  EXPECT_GT(ended_by_signal, 0) << completed << " runs completed first";
}

#endif  // _WIN32

#ifdef _WIN32
// Under wine, a console of the child's own starts wine's desktop process,
// which keeps the test's output pipes, and joining it now and then hangs the
// test process in a parallel run: these tests run there only when
// BOLTCIRCLE_WINE_CONSOLE_EVENTS is set (one test at a time).
bool console_events_left_out() {
  const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  const bool wine =
      ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
  return wine && std::getenv("BOLTCIRCLE_WINE_CONSOLE_EVENTS") == nullptr;
}
constexpr char kLeftOut[] =
    "wine's console events can hang a parallel run; BOLTCIRCLE_WINE_CONSOLE_EVENTS=1 "
    "runs this";

TEST_F(Faults, ACtrlCDuringTheReportLeavesTheEarlierOneOrTheWholeNewOne) {
  if (console_events_left_out()) GTEST_SKIP() << kLeftOut;
  if (!console_events_leave_the_earlier_report_or_the_whole_one(SIGINT))
    GTEST_SKIP() << "this host cannot send Ctrl-C to a console of the program's own";
}

TEST_F(Faults, ACtrlBreakDuringTheReportLeavesTheEarlierOneOrTheWholeNewOne) {
  if (console_events_left_out()) GTEST_SKIP() << kLeftOut;
  if (!console_events_leave_the_earlier_report_or_the_whole_one(SIGBREAK))
    GTEST_SKIP() << "this host cannot send Ctrl-Break (wine sends only Ctrl-C)";
}
#endif  // _WIN32

TEST_F(Faults, AConsoleThatCannotBeWrittenLeavesTheReportAndTheStatus) {
  for (const char* answers : {"4\n", "1\n"}) {
    SCOPED_TRACE(std::string("answers ") + answers);
    const ChildOutcome reference = run({.answers = answers});
    ASSERT_EQ(reference.status, 0);
    const bool overlap = std::string(answers) == "1\n";
    EXPECT_EQ(reference.console, kDialogue + (overlap ? kWarning : "") + kClosing);
    const std::string expected = report();
    ASSERT_NE(expected, "");

    const struct {
      const char* what;
      ChildRun::Stdout stdout_as;
    } cases[] = {
        {"standard output closed", ChildRun::Stdout::kClosed},
        {"standard output full", ChildRun::Stdout::kFull},
        {"standard output a pipe without a reader", ChildRun::Stdout::kBrokenPipe},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      if (c.stdout_as == ChildRun::Stdout::kFull && !test_support::have_full_device()) {
        std::printf(
            "skipped \"%s\": this host has no device on which every write fails\n",
            c.what);
        continue;
      }
      fs::remove(report_path());
      const ChildOutcome outcome = run({.answers = answers, .stdout_as = c.stdout_as});
      EXPECT_EQ(outcome.status, 0);
      EXPECT_EQ(report(), expected);
    }
  }
}

TEST_F(Faults, HelpOrVersionThatStandardOutputDoesNotTakeFailsWithStatus1) {
  const struct {
    const char* what;
    ChildRun::Stdout stdout_as;
    const char* errors;
  } cases[] = {
      {"closed", ChildRun::Stdout::kClosed,
       "boltcircle: standard output: Bad file descriptor\n"},
      {"full", ChildRun::Stdout::kFull,
       "boltcircle: standard output: No space left on device\n"},
#ifdef _WIN32
      // The Windows runtime words it "Invalid argument".
      {"a pipe without a reader", ChildRun::Stdout::kBrokenPipe,
       "boltcircle: standard output: Invalid argument\n"},
#else
      {"a pipe without a reader", ChildRun::Stdout::kBrokenPipe,
       "boltcircle: standard output: Broken pipe\n"},
#endif
  };
  for (const char* option : {"--help", "--version"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(option) + ", standard output " + c.what);
      if (c.stdout_as == ChildRun::Stdout::kFull && !test_support::have_full_device())
        continue;
      const ChildOutcome outcome =
          run({.stdout_as = c.stdout_as, .arguments = {option}}, c.errors);
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(report(), "");
    }
  }
}

TEST_F(Faults, ClosedStandardInputTakesEveryDefault) {
  const ChildOutcome outcome = run({.answers = "4\n", .stdin_closed = true});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.console, kDialogue + kClosing);
  EXPECT_NE(report().find("   5    288.0000      0.3090     -0.9511\r\n"),
            std::string::npos);
}

TEST_F(Faults, WithoutAConsoleAFailedReportStillGivesStatus1) {
  fs::create_directory(report_path());
  const ChildOutcome outcome =
      run({.answers = "\n", .stdout_as = ChildRun::Stdout::kClosed},
          "boltcircle: KESTRAMO.DAT: Is a directory\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(fs::is_directory(report_path()));
}

}  // namespace
