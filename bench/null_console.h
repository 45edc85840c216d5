// A Console that discards what is written and reads a fixed script, without
// allocating: what a benchmark measures is the printer, not the capture.

#ifndef BENCH_NULL_CONSOLE_H_
#define BENCH_NULL_CONSOLE_H_

#include <cstdio>
#include <string_view>

#include "valio/console.h"

namespace bench {

class NullConsole final : public valio::Console {
 public:
  explicit NullConsole(std::string_view input = {}) : input_(input) {}

  void write(std::string_view text) override { written_ += text.size(); }
  int get() override {
    return next_ < input_.size() ? static_cast<unsigned char>(input_[next_++]) : EOF;
  }
  int peek() override {
    return next_ < input_.size() ? static_cast<unsigned char>(input_[next_]) : EOF;
  }

  // Bytes written so far; keeps the writes from being optimised away.
  std::size_t written() const { return written_; }

 private:
  std::string_view input_;
  std::size_t next_ = 0;
  std::size_t written_ = 0;
};

}  // namespace bench

#endif  // BENCH_NULL_CONSOLE_H_
