// The fixture of a companion program's command tests (plot/, gcode/, setup/, fit/): one
// run of the command in a scratch directory of the test's own, its standard
// streams in files.
//
//   class PlotCommandTest : public test_support::CommandTest {
//    protected:
//     PlotCommandTest() : CommandTest("boltcircle_plot", plot::run_command) {}
//   };
//   run({"--unit", "mm"})            -> the status; out_ and err_ what it wrote
//   run({"-"}, report_text(...))     -> the report on standard input
//   files()                          -> {"KESTRAMO.DAT", "KESTRAMO.SVG"}
//   expect_refused({}, "KESTRAMO.SVG", "boltcircle-plot: KESTRAMO.DAT: ...\n")
//                                    -> status 1, that message, and the
//                                       earlier KESTRAMO.SVG as it was

#ifndef TESTING_COMMAND_TEST_H_
#define TESTING_COMMAND_TEST_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "companion/companion.h"
#include "testing/files.h"
#include "testing/scratch_dir.h"

namespace test_support {

// Writes `text` to `path` as it is.
inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

class CommandTest : public ::testing::Test {
 protected:
  using Command = int (*)(std::span<const char* const> args,
                          const companion::Streams& streams);

  CommandTest(const std::string& prefix, Command command)
      : dir_(prefix), command_(command), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  ~CommandTest() override { std::filesystem::current_path(previous_); }

  // Runs the command with `args`, `input` on its standard input.
  int run(std::vector<const char*> args, const std::string& input = "") {
    std::FILE* in = scratch_file();
    std::FILE* out = scratch_file();
    std::FILE* err = scratch_file();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    const int status = command_(args, {in, out, err});
    out_ = read_back(out);
    err_ = read_back(err);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    return status;
  }

  // A run that must fail and keep what was there: `args` give status 1,
  // `message` on standard error and nothing on standard output, and an
  // earlier product at `product` stays as it was.
  void expect_refused(std::vector<const char*> args, const std::string& product,
                      const std::string& message) {
    write_file(product, "before");
    EXPECT_EQ(run(std::move(args)), companion::kFailed);
    EXPECT_EQ(err_, message);
    EXPECT_EQ(out_, "");
    EXPECT_EQ(read_file(product), "before");
    std::filesystem::remove(product);
  }

  // The names in the scratch directory, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchDir dir_;
  std::string out_;
  std::string err_;

 private:
  Command command_;
  std::filesystem::path previous_;
};

}  // namespace test_support

#endif  // TESTING_COMMAND_TEST_H_
