// Faults of the platform around a run of the built boltcircle: a report that
// cannot be opened, and standard streams that are closed or cannot be
// written. The report is the product: a console that cannot be written does
// not change the exit status, and the report is written all the same.
//
// Where permissions must hold, the program runs as nobody when the tests run
// as root, from a copy in a directory that nobody can reach.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "calc/e2e_child.h"
#include "calc/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using calc_e2e::ChildOutcome;
using calc_e2e::ChildRun;

using calc_e2e::kClosing;
using calc_e2e::kOpenFailed;
using calc_e2e::kWarning;
const std::string kDialogue = std::string(calc_e2e::kTitle) + calc_e2e::kPrompts;

class Faults : public testing::Test {
 protected:
  // root/bin holds the program, root/io the files of its standard streams
  // and root/work is its working directory.
  void SetUp() override {
    for (const char* dir : {"bin", "io", "work"}) fs::create_directories(root_ / dir);
    for (const fs::path& dir : {root_, root_ / "bin", root_ / "io", root_ / "work"})
      fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
    fs::copy_file(BOLTCIRCLE_PATH, program());
  }
  // The scratch directory must be writable again to be removed.
  void TearDown() override {
    fs::permissions(work(), fs::perms::owner_all, fs::perm_options::add);
  }

  fs::path program() const {
    return root_ / "bin" / fs::path(BOLTCIRCLE_PATH).filename();
  }
  fs::path work() const { return root_ / "work"; }
  fs::path report_path() const { return work() / "KESTRAMO.DAT"; }
  std::string report() const {
    return fs::exists(report_path()) ? calc_e2e::read_file(report_path()) : "";
  }

  ChildOutcome run(ChildRun setup) {
    setup.dir = work();
    setup.io = root_ / "io";
    const ChildOutcome outcome = calc_e2e::run_program(program().string().c_str(), setup);
    EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.status;
    EXPECT_EQ(outcome.errors, "");
    return outcome;
  }

  calc::ScratchDir scratch_{"boltcircle_faults"};
  const fs::path& root_ = scratch_.path();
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
  ChildOutcome outcome = run({.answers = "\n", .unprivileged = true});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, kDialogue + kOpenFailed);
  EXPECT_EQ(report(), earlier);
  fs::remove(report_path());

#ifdef _WIN32
  GTEST_SKIP() << "a Windows directory has no permission bits that keep files out";
#endif
  // A working directory where no file can be made.
  fs::permissions(
      work(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
      fs::perm_options::remove);
  outcome = run({.answers = "\n", .unprivileged = true});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, kDialogue + kOpenFailed);
  EXPECT_FALSE(fs::exists(report_path()));
}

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
      if (c.stdout_as == ChildRun::Stdout::kFull && !calc_e2e::have_full_device()) {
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
      run({.answers = "\n", .stdout_as = ChildRun::Stdout::kClosed});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(fs::is_directory(report_path()));
}

}  // namespace
