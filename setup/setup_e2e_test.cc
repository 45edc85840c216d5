// boltcircle and boltcircle-setup as built, end to end: a session's report
// made into its setup sheet, the sheet on standard output, and the statuses
// of the failures, none of which leaves a sheet.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "report/report_reader.h"
#include "setup/setup_sheet.h"
#include "testing/e2e_test.h"
#include "testing/files.h"
#include "testing/test_reports.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

using test_support::ChildOutcome;
using test_support::ChildRun;
using test_support::read_file;

class SetupEndToEndTest : public test_support::EndToEndTest {
 protected:
  SetupEndToEndTest() : EndToEndTest("boltcircle_setup_e2e") {}

  ChildOutcome run_setup(const std::vector<std::string>& args,
                         const std::string& errors = "") {
    return run_checked(BOLTCIRCLE_SETUP_PATH, {.arguments = args}, errors);
  }

  // The sheet of the report in work() as the library writes it.
  std::string expected_sheet(const SheetOptions& options) const {
    reports::ReadError error;
    const std::optional<reports::Report> read = reports::read_report(report(), error);
    EXPECT_TRUE(read) << error.line << ": " << error.message;
    return read ? write_sheet(*read, options, "1.0.0") : "";
  }
};

TEST_F(SetupEndToEndTest, FromTheSessionToTheSheet) {
  // The README's session, answered as a user types it.
  ASSERT_EQ(run({.answers = "8\n2.5\n\n22.5\n-1\n\n"}).status, 0);
  ASSERT_EQ(run_setup({"--rotary", "40", "--plates", "15,16,17,18,19,20"}).status, 0);
  EXPECT_EQ(read_file(work() / "KESTRAMO.TXT"),
            read_file(fs::path(SETUP_TESTDATA_DIR) / "session.txt"));

  // 32767 holes, the sheet on standard output.
  ASSERT_EQ(run({.answers = "32767\n5000\n"}).status, 0);
  const ChildOutcome sheet = run_setup({"--plates=21,32767", "KESTRAMO.DAT", "-"});
  EXPECT_EQ(sheet.status, 0);
  EXPECT_EQ(sheet.console, expected_sheet({std::nullopt, {21, 32767}}));
  EXPECT_NE(sheet.console.find("\r\n32767     40/32767       0      40   32767\r\n"),
            std::string::npos);
}

TEST_F(SetupEndToEndTest, ExitStatusesAndNoPartialSheet) {
  ASSERT_EQ(run({.answers = "5\n"}).status, 0);
  ASSERT_EQ(run_setup({}).status, 0);
  const std::string before = read_file(work() / "KESTRAMO.TXT");
  const struct {
    std::vector<std::string> args;
    std::string report;  // replaces the report where not empty
    int status;
    const char* errors;
  } kCases[] = {
      {{"--rotary", "40.5"},
       "",
       2,
       "boltcircle-setup: --rotary: expected a whole number from 1 to 99999, found "
       "\"40.5\"; usage: boltcircle-setup [--rotary RATIO] [--plates LIST] [REPORT "
       "[SHEET]]\n"},
      {{"missing.dat", "KESTRAMO.TXT"},
       "",
       1,
       "boltcircle-setup: missing.dat: No such file or directory\n"},
      {{},
       "Kestramond specification:\r\nRadius of bolt circle = 1.5\r\n",
       1,
       "boltcircle-setup: KESTRAMO.DAT: line 2: expected a number with four decimals "
       "after \"Radius of bolt circle = \", found \"1.5\"\n"},
      {{},
       test_support::report_text({.holes = -1}),
       1,
       "boltcircle-setup: KESTRAMO.DAT: the report holds no holes to set up\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.errors);
    if (!c.report.empty()) std::ofstream(report_path(), std::ios::binary) << c.report;
    const ChildOutcome outcome =
        run_unchecked(BOLTCIRCLE_SETUP_PATH, {.arguments = c.args});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.errors, c.errors);
    EXPECT_EQ(outcome.console, "");
    EXPECT_EQ(read_file(work() / "KESTRAMO.TXT"), before);
  }

  const ChildOutcome version = run_setup({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.console, "boltcircle-setup 1.0.0\n");
}

TEST_F(SetupEndToEndTest, ASheetThatStandardOutputDoesNotTakeFailsWithStatus1) {
  ASSERT_EQ(run({.answers = "\n"}).status, 0);
  const struct {
    const char* what;
    ChildRun::Stdout stdout_as;
  } kOutputs[] = {
      {"closed", ChildRun::Stdout::kClosed},
      {"full", ChildRun::Stdout::kFull},
      {"a pipe without a reader", ChildRun::Stdout::kBrokenPipe},
  };
  for (const auto& c : kOutputs) {
    SCOPED_TRACE(c.what);
    if (c.stdout_as == ChildRun::Stdout::kFull && !test_support::have_full_device())
      continue;
    const ChildOutcome outcome =
        run_unchecked(BOLTCIRCLE_SETUP_PATH,
                      {.stdout_as = c.stdout_as, .arguments = {"KESTRAMO.DAT", "-"}});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.errors.starts_with("boltcircle-setup: standard output: "))
        << outcome.errors;
  }
}

}  // namespace
}  // namespace setup
