// A Console for tests: answers come from a script, output is captured.

#ifndef TESTING_FAKE_CONSOLE_H_
#define TESTING_FAKE_CONSOLE_H_

#include <string>
#include <string_view>
#include <utility>

#include "valio/console.h"

namespace test_support {

class FakeConsole final : public valio::Console {
 public:
  explicit FakeConsole(std::string_view input = {}) : input_(input) {}

  void write(std::string_view text) override { output_ += text; }
  int get() override {
    return at_end() ? EOF : static_cast<unsigned char>(input_[next_++]);
  }
  int peek() override {
    return at_end() ? EOF : static_cast<unsigned char>(input_[next_]);
  }

  // Everything written, and taken out of the capture.
  std::string take_output() { return std::exchange(output_, {}); }
  // What is left of the script.
  std::string_view unread() const { return std::string_view(input_).substr(next_); }

 private:
  bool at_end() const { return next_ >= input_.size(); }

  std::string input_;
  std::size_t next_ = 0;
  std::string output_;
};

}  // namespace test_support

#endif  // TESTING_FAKE_CONSOLE_H_
