/*
 * Runs OutputFile against real files, links, FIFOs and devices, then checks what is left on disk:
 * the content, the mode and the set of names. Each test gets a directory of its own and a fixed
 * umask, both undone afterwards. Where only the outcome counts, a test goes through replace(),
 * which opens, writes and commits in that order and stops at the first error; tests of the state
 * in between drive an OutputFile themselves.
 */
#include "host/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "testing/files.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test_support::names_in;
using test_support::read_file;

// stat follows links, so a link reports the mode of the file it ends at. The mask drops the file
// type bits, so that a regular file's 0100644 compares equal to 0644. A failed stat is reported
// and gives 0.
mode_t mode_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

class OutputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/output_file_test_XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    report_ = dir_ / "KESTRAMO.DAT";
    // The umask is fixed because the expected modes rest on it: 0666 & ~022 is 0644. It belongs to
    // the whole process, so TearDown has to put the earlier one back.
    earlier_umask_ = ::umask(022);
  }
  void TearDown() override {
    ::umask(earlier_umask_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Replaces `path` with `content`; the first failure's errno value.
  static int replace(const fs::path& path, const std::string& content) {
    OutputFile file;
    if (const int error = file.open(path.c_str()); error != 0) return error;
    if (const int error = file.write(content); error != 0) return error;
    return file.commit();
  }

  fs::path dir_;
  fs::path report_;
  mode_t earlier_umask_ = 0;
};

TEST_F(OutputFileTest, ANewFileGetsTheModeOfTheUmask) {
  EXPECT_EQ(replace(report_, "new\r\n"), 0);
  EXPECT_EQ(read_file(report_), "new\r\n");
  EXPECT_EQ(mode_of(report_), 0644u);
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"KESTRAMO.DAT"});

  ::umask(077);
  // The file must go first: while it exists its own 0644 would be carried over, and the new umask,
  // giving 0666 & ~077 = 0600, would not be used.
  fs::remove(report_);
  EXPECT_EQ(replace(report_, "private"), 0);
  EXPECT_EQ(mode_of(report_), 0600u);
}

TEST_F(OutputFileTest, AnEarlierFileIsReplacedAndKeepsItsMode) {
  // None of these is the 0644 that a new file gets under umask 022, so a match shows that the mode
  // was taken from the earlier file.
  for (const mode_t mode : {0600u, 0640u, 0664u, 0755u}) {
    SCOPED_TRACE(mode);
    // Longer than the new content, so that bytes left over from it would show in the comparison.
    std::ofstream(report_, std::ios::binary) << "an earlier report that is longer";
    ASSERT_EQ(::chmod(report_.c_str(), mode), 0);
    EXPECT_EQ(replace(report_, "short"), 0);
    EXPECT_EQ(read_file(report_), "short");
    EXPECT_EQ(mode_of(report_), mode);
    EXPECT_EQ(names_in(dir_), std::set<std::string>{"KESTRAMO.DAT"});
  }
}

TEST_F(OutputFileTest, TheTemporaryFileIsBesideTheTargetUntilCommitOrAbandon) {
  std::ofstream(report_, std::ios::binary) << "earlier";
  {
    OutputFile file;
    ASSERT_EQ(file.open(report_.c_str()), 0);
    ASSERT_EQ(file.write("part of a new report"), 0);
    const std::set<std::string> names = names_in(dir_);
    ASSERT_EQ(names.size(), 2u);
    // The set is sorted and the target's name is a prefix of the temporary one, so the temporary
    // name comes last.
    const std::string temporary = *names.rbegin();
    EXPECT_EQ(temporary.rfind("KESTRAMO.DAT.unfinished-", 0), 0u) << temporary;
    EXPECT_EQ(read_file(report_), "earlier");
    file.abandon();
    EXPECT_EQ(names_in(dir_), std::set<std::string>{"KESTRAMO.DAT"});
    EXPECT_EQ(read_file(report_), "earlier");
  }
  {
    OutputFile file;  // left without a commit: the destructor abandons it
    ASSERT_EQ(file.open(report_.c_str()), 0);
    ASSERT_EQ(file.write("another"), 0);
  }
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"KESTRAMO.DAT"});
  EXPECT_EQ(read_file(report_), "earlier");
}

TEST_F(OutputFileTest, ALinkStaysALinkAndItsFinalTargetIsReplacedInItsDirectory) {
  // KESTRAMO.DAT -> link2 (relative), link2 -> elsewhere/real.dat (relative
  // to the directory of link2).
  fs::create_directories(dir_ / "links");
  fs::create_directories(dir_ / "elsewhere");
  const fs::path real = dir_ / "elsewhere" / "real.dat";
  std::ofstream(real, std::ios::binary) << "earlier";
  ASSERT_EQ(::chmod(real.c_str(), 0604), 0);
  // Each link is resolved from its own directory: report_ leads to links/link2, and from there the
  // path becomes links/../elsewhere/real.dat. Taken from dir_ instead, this link would point
  // outside it.
  fs::create_symlink("../elsewhere/real.dat", dir_ / "links" / "link2");
  fs::create_symlink("links/link2", report_);

  EXPECT_EQ(replace(report_, "through the links"), 0);
  EXPECT_TRUE(fs::is_symlink(report_));
  EXPECT_TRUE(fs::is_symlink(dir_ / "links" / "link2"));
  EXPECT_EQ(read_file(real), "through the links");
  EXPECT_EQ(mode_of(real), 0604u);
  EXPECT_EQ(names_in(dir_ / "elsewhere"), std::set<std::string>{"real.dat"});
  EXPECT_EQ(names_in(dir_ / "links"), std::set<std::string>{"link2"});

  // A link to a file not made yet: the file is made where it points.
  fs::remove(report_);
  fs::create_symlink(dir_ / "elsewhere" / "new.dat", report_);
  EXPECT_EQ(replace(report_, "new"), 0);
  EXPECT_TRUE(fs::is_symlink(report_));
  EXPECT_EQ(read_file(dir_ / "elsewhere" / "new.dat"), "new");
}

TEST_F(OutputFileTest, FifosAndDevicesAreWrittenDirectly) {
  // A FIFO with a reader: the bytes come out of it and the FIFO stays.
  ASSERT_EQ(::mkfifo(report_.c_str(), 0644), 0);
  // The reader comes first, since opening a FIFO for writing blocks until there is one; O_NONBLOCK
  // lets the reader's own open return with no writer yet.
  const int reader = ::open(report_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(replace(report_, "through the fifo"), 0);
  char got[64] = {};
  // The 16 bytes wait in the FIFO after the writer has closed. One byte of the zeroed buffer is
  // held back, so the text stays terminated for EXPECT_STREQ.
  EXPECT_EQ(::read(reader, got, sizeof got - 1), 16);
  EXPECT_STREQ(got, "through the fifo");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(report_));
  fs::remove(report_);

  fs::create_symlink("/dev/null", report_);
  EXPECT_EQ(replace(report_, "gone"), 0);
  EXPECT_TRUE(fs::is_symlink(report_));

  // /dev/full takes the buffered bytes and fails when they are flushed.
  fs::remove(report_);
  fs::create_symlink("/dev/full", report_);
  EXPECT_EQ(replace(report_, "never kept"), ENOSPC);
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"KESTRAMO.DAT"});
}

TEST_F(OutputFileTest, ALinkToAPipeIsWrittenThroughTheLinkNotByItsTargetsName) {
  // /dev/stdout on a pipe: the link chain ends in "pipe:[N]", which names no
  // file; the pipe is reached through the path as given.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const fs::path stdout_like = "/proc/self/fd/" + std::to_string(ends[1]);
  if (!fs::exists(stdout_like)) GTEST_SKIP() << "no /proc/self/fd on this host";
  fs::create_symlink(stdout_like, report_);
  EXPECT_EQ(replace(report_, "through the pipe"), 0);
  ::close(ends[1]);
  char got[64] = {};
  EXPECT_EQ(::read(ends[0], got, sizeof got - 1), 16);
  EXPECT_STREQ(got, "through the pipe");
  ::close(ends[0]);
  EXPECT_TRUE(fs::is_symlink(report_));
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"KESTRAMO.DAT"});
}

TEST_F(OutputFileTest, PathsThatCannotBeReplacedFailToOpenWithTheirReason) {
  fs::create_directory(dir_ / "a directory");
  fs::create_symlink("loop2", dir_ / "loop1");
  fs::create_symlink("loop1", dir_ / "loop2");
  // The directory and the loop are found by the first stat in open(). A missing parent looks there
  // like a file not made yet, and fails only when mkostemp has no directory to put the temporary
  // file in.
  const struct {
    fs::path path;
    int error;
  } cases[] = {
      {dir_ / "a directory", EISDIR},
      {dir_ / "missing" / "KESTRAMO.DAT", ENOENT},
      {dir_ / "loop1", ELOOP},
      {dir_ / std::string(OutputFile::kPathCapacity, 'x'), ENAMETOOLONG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string().substr(0, 80));
    OutputFile file;
    EXPECT_EQ(file.open(c.path.c_str()), c.error);
    EXPECT_EQ(file.commit(), EBADF) << "nothing to commit";
  }
  EXPECT_EQ(names_in(dir_), (std::set<std::string>{"a directory", "loop1", "loop2"}));
}

TEST_F(OutputFileTest, AWriteBeyondAFileSizeLimitFailsAndLeavesTheEarlierFile) {
#ifdef BOLTCIRCLE_TESTS_UNDER_EMULATOR
  GTEST_SKIP() << "qemu-user restarts a write that the file-size limit interrupts, "
                  "without end; the native build runs this";
#endif
  std::ofstream(report_, std::ios::binary) << "earlier";
  // In a child, so that the limit and the ignored SIGXFSZ stay there. Its
  // status: 0 when write or commit failed with EFBIG, else 1.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default SIGXFSZ ends the process; once it is ignored, a write past the limit fails with
    // EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    // _exit runs no destructors, so this object does not abandon its file on the way out: the
    // failure itself has to remove the temporary file, which the parent's listing checks.
    OutputFile file;
    if (file.open(report_.c_str()) != 0) ::_exit(3);
    const std::string block(1000, 'x');
    int error = 0;
    // Ten blocks make 10000 bytes against a limit of 4096. Buffering decides which call notices,
    // so the error may come from a write or only from commit, and either is accepted.
    for (int i = 0; i < 10 && error == 0; ++i) error = file.write(block);
    if (error == 0) error = file.commit();
    // A failed file keeps its reason.
    const bool kept = file.write("more") == error && file.commit() == error;
    ::_exit(error == EFBIG && kept ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status has a meaning only for a child that exited; 2 and 3 tell of a limit that could
  // not be set and an open that failed.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(report_), "earlier");
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"KESTRAMO.DAT"});
}

}  // namespace
}  // namespace host
