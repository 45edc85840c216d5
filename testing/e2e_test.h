// The fixture of the end-to-end tests: the built programs run as children
// (e2e_child.h) in a scratch directory of the test's own, which holds the
// files of their standard streams and the report.
//
//   class Boltcircle : public test_support::EndToEndTest {
//    protected:
//     Boltcircle() : EndToEndTest("boltcircle_e2e") {}
//   };
//
//   TEST_F(Boltcircle, ...) {
//     const ChildOutcome outcome = run({.answers = "4\n"});  // exits, no stderr
//     report()   -> the bytes of KESTRAMO.DAT in work(); "" when there is none
//     run({.answers = "\n"}, "boltcircle: KESTRAMO.DAT: Is a directory\n")
//     run_unchecked({.answers = kLong, .signal = SIGINT})  // may end by the signal
//     run_checked(BOLTCIRCLE_PLOT_PATH, {.arguments = {"--version"}})
//   }
//
// A run takes work() as its directory unless its ChildRun names another.

#ifndef TESTING_E2E_TEST_H_
#define TESTING_E2E_TEST_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "calc/run.h"
#include "testing/e2e_child.h"
#include "testing/scratch_dir.h"

namespace test_support {

class EndToEndTest : public ::testing::Test {
 protected:
  // The scratch directory is named `prefix`, the process and the test.
  explicit EndToEndTest(const std::string& prefix)
      : scratch_(prefix), work_(scratch_.path()) {}

  // Made empty for the test and removed with everything in it after it.
  const fs::path& scratch() const { return scratch_.path(); }
  // Where the programs run and the report is: the scratch directory, or the
  // directory in it that a fixture sets with set_work().
  const fs::path& work() const { return work_; }
  void set_work(fs::path work) { work_ = std::move(work); }

  fs::path report_path() const { return work_ / calc::kReportName; }
  // The report's bytes; empty when there is no report file.
  std::string report() const {
    return fs::is_regular_file(report_path()) ? read_file(report_path()) : "";
  }

  // Runs `program` as `setup` says, however it ends.
  ChildOutcome run_unchecked(const fs::path& program, ChildRun setup) const {
    if (setup.dir.empty()) setup.dir = work_;
    return run_program(program.string().c_str(), setup);
  }
  // The same, where the program must exit with exactly `errors` on standard
  // error.
  ChildOutcome run_checked(const fs::path& program, ChildRun setup,
                           const std::string& errors = "") const {
    ChildOutcome outcome = run_unchecked(program, std::move(setup));
    EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.status;
    EXPECT_EQ(outcome.errors, errors);
    return outcome;
  }

  // The same for boltcircle: the built program, or the copy that a fixture
  // names with set_boltcircle().
  ChildOutcome run_unchecked(ChildRun setup) const {
    return run_unchecked(boltcircle_, std::move(setup));
  }
  ChildOutcome run(ChildRun setup, const std::string& errors = "") const {
    return run_checked(boltcircle_, std::move(setup), errors);
  }
  void set_boltcircle(fs::path program) { boltcircle_ = std::move(program); }

 private:
  ScratchDir scratch_;
  fs::path work_;
#ifdef BOLTCIRCLE_PATH
  fs::path boltcircle_ = BOLTCIRCLE_PATH;
#else
  fs::path boltcircle_;
#endif
};

}  // namespace test_support

#endif  // TESTING_E2E_TEST_H_
