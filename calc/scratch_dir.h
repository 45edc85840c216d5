// A directory of its own for one test: made empty when the test starts and
// removed, with everything in it, when it ends.
//
//   ScratchDir dir("boltcircle_e2e");  // <tmp>/boltcircle_e2e_<pid>_<suite>.<test>
//   dir.path() / "KESTRAMO.DAT"

#ifndef CALC_SCRATCH_DIR_H_
#define CALC_SCRATCH_DIR_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace calc {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() /
              (prefix + "_" + std::to_string(::getpid()) + "_" + test_name())) {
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
  static std::string test_name() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return test == nullptr ? "outside_a_test"
                           : std::string(test->test_suite_name()) + "." + test->name();
  }

  std::filesystem::path path_;
};

}  // namespace calc

#endif  // CALC_SCRATCH_DIR_H_
