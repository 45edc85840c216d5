// A directory of its own for one test: made empty when the test starts and
// removed, with everything in it, when it ends.
//
//   ScratchDir dir("boltcircle_e2e");  // <tmp>/boltcircle_e2e_<pid>_<suite>.<test>
//   dir.path() / "KESTRAMO.DAT"

#ifndef TESTING_SCRATCH_DIR_H_
#define TESTING_SCRATCH_DIR_H_

#include <gtest/gtest.h>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() /
              (prefix + "_" + std::to_string(process_id()) + "_" + test_name())) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  static long process_id() {
#ifdef _WIN32
    return ::_getpid();
#else
    return ::getpid();
#endif
  }
  // One folder's name: the slashes of a parameterized test's name
  // ("Both/Suite.Test/Plot") would make folders that outlive the scratch one.
  static std::string test_name() {
    const ::testing::TestInfo* test =
        ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test == nullptr
                           ? "outside_a_test"
                           : std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
      if (c == '/') c = '_';
    return name;
  }

  std::filesystem::path path_;
};

}  // namespace test_support

#endif  // TESTING_SCRATCH_DIR_H_
