// Text built in fixed storage, for the library and the programs over it (an
// internal header, not installed). Every buffer it writes is sized at compile
// time for the longest text its writer can give. In a debug build (NDEBUG not
// defined) each write is checked against the room left, and an overfull one
// aborts before it writes, with what did not fit, so that a size argued wrong
// shows in the tests. In an optimised build the checks are compiled out and
// cost nothing.
//
//   char buffer[8];
//   FixedText text(buffer);
//   text.append('E');                                          -> "E"
//   text.append("-");                                          -> "E-"
//   text.append(std::to_chars(text.end(), text.limit(), 12));  -> "E-12"
//   text.append_repeated(' ', 2);                              -> "E-12  "
//   text.append("xyz");  -> a debug build aborts: "check failed: no room for
//                           the text" (3 characters, 2 of room)
//
// What an snprintf wrote at end() is taken in with advance_printed, a part
// written on its own with advance; terminate() puts a NUL behind the text
// without counting it.

#ifndef SUPPORT_FIXED_TEXT_H_
#define SUPPORT_FIXED_TEXT_H_

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace support {

// Reports a failed check and aborts. Out of line in effect: [[gnu::cold]]
// keeps it off the path of the writes.
[[noreturn, gnu::cold]] inline void check_failed(const char* file, int line,
                                                 const char* message) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, message);
  std::abort();
}

}  // namespace support

// SUPPORT_CHECK(condition, message): aborts with `message` when `condition` is
// false in a debug build; in an optimised build the condition is not
// evaluated.
#ifdef NDEBUG
#define SUPPORT_CHECK(condition, message) static_cast<void>(0)
#else
#define SUPPORT_CHECK(condition, message) \
  ((condition) ? static_cast<void>(0)     \
               : ::support::check_failed(__FILE__, __LINE__, (message)))
#endif

namespace support {

class FixedText {
 public:
  template <std::size_t N>
  explicit FixedText(char (&buffer)[N])
      : begin_(buffer), at_(buffer), limit_(buffer + N) {}
  template <std::size_t N>
  explicit FixedText(std::array<char, N>& buffer)
      : begin_(buffer.data()), at_(buffer.data()), limit_(buffer.data() + N) {}
  // The `size` characters at `buffer`, for a part of a larger buffer.
  FixedText(char* buffer, std::size_t size)
      : begin_(buffer), at_(buffer), limit_(buffer + size) {}

  FixedText(const FixedText&) = delete;
  FixedText& operator=(const FixedText&) = delete;

  void append(char c) {
    SUPPORT_CHECK(at_ != limit_, "no room for a character");
    *at_++ = c;
  }

  void append(std::string_view text) {
    SUPPORT_CHECK(text.size() <= room(), "no room for the text");
    at_ = std::copy(text.begin(), text.end(), at_);
  }

  void append_repeated(char c, std::size_t count) {
    SUPPORT_CHECK(count <= room(), "no room for the repeated character");
    at_ = std::fill_n(at_, count, c);
  }

  // Takes in what std::to_chars wrote from end() on, within limit().
  void append(std::to_chars_result written) {
    SUPPORT_CHECK(
        written.ec == std::errc{} && written.ptr >= at_ && written.ptr <= limit_,
        "to_chars had no room");
    at_ = written.ptr;
  }

  // A builder over the next `size` characters of the room, for a part of the
  // text written on its own; advance(part.size()) then takes it in.
  FixedText part(std::size_t size) const {
    SUPPORT_CHECK(size <= room(), "no room for the part");
    return FixedText(at_, size);
  }

  // Takes in `count` characters written from end() on.
  void advance(std::size_t count) {
    SUPPORT_CHECK(count <= room(), "more was written than there was room for");
    at_ += count;
  }

  // Moves the text right behind blanks when it is shorter than `width`, as
  // printf aligns a field to the right.
  void align_right(std::size_t width) {
    const std::size_t length = size();
    if (length >= width) return;
    const std::size_t padding = width - length;
    SUPPORT_CHECK(padding <= room(), "no room for the padding");
    std::memmove(begin_ + padding, begin_, length);
    std::fill_n(begin_, padding, ' ');
    at_ += padding;
  }

  // Takes in the text that an snprintf into end() with room() characters
  // wrote, from its result: the text was not cut, and its NUL fits behind it.
  void advance_printed(int printed) {
    SUPPORT_CHECK(printed >= 0 && static_cast<std::size_t>(printed) < room(),
                  "snprintf's text was cut");
    at_ += printed;
  }

  // A NUL behind the text, not counted in it.
  void terminate() {
    SUPPORT_CHECK(at_ != limit_, "no room for the NUL");
    *at_ = '\0';
  }

  char* end() const { return at_; }
  char* limit() const { return limit_; }
  std::size_t room() const { return static_cast<std::size_t>(limit_ - at_); }
  std::size_t size() const { return static_cast<std::size_t>(at_ - begin_); }
  std::string_view view() const { return {begin_, size()}; }

 private:
  char* begin_;
  char* at_;
  char* limit_;
};

}  // namespace support

#endif  // SUPPORT_FIXED_TEXT_H_
