/*
 * Checks on Windows that a report is replaced whole on commit, and that an abandoned or refused
 * one leaves the earlier file as it was. SetUp puts a report reading "earlier" into a directory
 * named after the test. Each test ends by comparing the names in that directory, so a temporary
 * file left there would fail it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "host/output_file.h"
#include "testing/files.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test_support::names_in;
using test_support::read_file;

class OutputFileWin32 : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("output_file_win32_test_" +
            std::to_string(testing::UnitTest::GetInstance()->random_seed()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name can recur in a later run, so the remains of an earlier one are cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Kept as a narrow string, since open() takes char and the c_str() of a path is wchar_t on
    // Windows.
    report_ = (dir_ / "KESTRAMO.DAT").string();
    std::ofstream(report_, std::ios::binary) << "earlier";
  }
  void TearDown() override {
    std::error_code ignored;
    // DeleteFile refuses a read-only file, which one of the tests leaves behind, so write
    // permission is given back first.
    fs::permissions(report_, fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path dir_;
  std::string report_;
};

TEST_F(OutputFileWin32, ReplacesTheEarlierFileWholeOnCommit) {
  OutputFile file;
  ASSERT_EQ(file.open(report_.c_str()), 0);
  EXPECT_EQ(file.write("new "), 0);
  EXPECT_EQ(file.write("report"), 0);
  EXPECT_EQ(read_file(report_), "earlier");  // untouched until the commit
  EXPECT_EQ(names_in(dir_).size(), 2u);      // and the unfinished one beside it
  EXPECT_EQ(file.commit(), 0);
  EXPECT_EQ(read_file(report_), "new report");
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"KESTRAMO.DAT"});
}

TEST_F(OutputFileWin32, AbandonedContentLeavesTheEarlierFileAndNoOther) {
  {
    OutputFile file;
    ASSERT_EQ(file.open(report_.c_str()), 0);
    EXPECT_EQ(file.write("half a rep"), 0);
  }  // destroyed without a commit
  EXPECT_EQ(read_file(report_), "earlier");
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"KESTRAMO.DAT"});
}

TEST_F(OutputFileWin32, ADirectoryOrAReadOnlyReportIsRefused) {
  // One object serves both calls: open() starts by abandoning and clearing the error, so the first
  // refusal does not carry over into the second.
  OutputFile file;
  EXPECT_EQ(file.open(dir_.string().c_str()), EISDIR);
  fs::permissions(report_, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(file.open(report_.c_str()), EACCES);
  EXPECT_EQ(read_file(report_), "earlier");
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"KESTRAMO.DAT"});
}

TEST_F(OutputFileWin32, TheNullDeviceIsWrittenDirectly) {
  OutputFile file;
  ASSERT_EQ(file.open("NUL"), 0);
  EXPECT_EQ(file.write("nothing to keep"), 0);
  EXPECT_EQ(file.commit(), 0);
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"KESTRAMO.DAT"});
}

}  // namespace
}  // namespace host
