// Counting the heap allocations of a stretch of code, for tests. Linking
// allocation_count.cc into a test executable replaces the global operator new
// and delete and puts malloc, calloc, realloc and free in front of the C
// library's, so that allocations made anywhere in the process are seen: in
// the code under test, in the C++ library and inside the C library (printf,
// fopen).
//
//   AllocationCount count;           // counting from here
//   valio::vpr(console, "", &x, "lf");
//   EXPECT_EQ(count.allocations(), 0);
//
// Only glibc offers the entry points this needs (__libc_malloc and the rest),
// and sanitizers bring allocators of their own: elsewhere, and under them,
// `available` is false and nothing is counted.
//
// A Console for such tests is here too: FixedConsole reads a script and keeps
// what is written in fixed storage, so that counting around a call counts
// only the call.

#ifndef TESTING_ALLOCATION_COUNT_H_
#define TESTING_ALLOCATION_COUNT_H_

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "valio/console.h"

namespace test_support {

class AllocationCount {
 public:
  static const bool available;

  // Counts from here on.
  AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  // Blocks obtained from malloc, calloc, realloc (of a null pointer), operator
  // new and aligned allocation, and blocks given back, since construction.
  long allocations() const;
  long releases() const;
  // The calls of operator new among the allocations.
  long news() const;

 private:
  long allocations_at_start_, releases_at_start_, news_at_start_;
};

class FixedConsole final : public valio::Console {
 public:
  explicit FixedConsole(std::string_view input = {}) : input_(input) {}

  void write(std::string_view text) override {
    for (const char c : text) {
      if (length_ < sizeof output_) output_[length_++] = c;
    }
    written_ += text.size();
  }
  int get() override {
    return next_ < input_.size() ? static_cast<unsigned char>(input_[next_++]) : EOF;
  }
  int peek() override {
    return next_ < input_.size() ? static_cast<unsigned char>(input_[next_]) : EOF;
  }

  // What was written: all of it, as long as it fits the storage.
  std::string_view output() const { return {output_, length_}; }
  std::size_t written() const { return written_; }

 private:
  std::string_view input_;
  std::size_t next_ = 0;
  char output_[4096] = {};
  std::size_t length_ = 0;
  std::size_t written_ = 0;
};

}  // namespace test_support

#endif  // TESTING_ALLOCATION_COUNT_H_
