// Taking a fuzz input apart, and checking what a harness finds.
//
// An input is read front to back: fixed-size fields, then texts ended by a
// NUL byte (or by the end of the input), then the rest.
//   FuzzInput in(bytes);   in.byte() -> 0x03   in.text() -> "lf"   in.rest()

#ifndef FUZZ_FUZZ_INPUT_H_
#define FUZZ_FUZZ_INPUT_H_

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "valio/valio.h"

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  // The next byte; 0 past the end.
  std::uint8_t byte() {
    std::uint8_t b = 0;
    bytes(&b, 1);
    return b;
  }

  // The next `size` bytes into `out`, zero-filled past the end.
  void bytes(void* out, std::size_t size) {
    const std::size_t taken = std::min(size, rest_.size());
    std::memset(out, 0, size);
    if (taken > 0) std::memcpy(out, rest_.data(), taken);
    rest_.remove_prefix(taken);
  }

  // The bytes up to the next NUL, which is consumed too.
  std::string text() {
    const std::size_t end = std::min(rest_.find('\0'), rest_.size());
    std::string taken(rest_.substr(0, end));
    rest_.remove_prefix(std::min(end + 1, rest_.size()));
    return taken;
  }

  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// The size of a variable of class `cls`; `text_size` for a CF_STRING buffer.
inline std::size_t variable_size(signed char cls, std::size_t text_size = 0) {
  switch (cls) {
    case valio::CF_CHAR:
      return sizeof(valio::cf_char_t);
    case valio::CF_STRING:
      return text_size;
    case valio::CF_SHORT:
    case valio::CF_USHORT:
    case valio::CF_INT:
    case valio::CF_UINT:
      return sizeof(valio::cf_int_t);
    case valio::CF_LONG:
    case valio::CF_ULONG:
      return sizeof(valio::cf_long_t);
    case valio::CF_FLOAT:
      return sizeof(float);
    default:
      return sizeof(double);
  }
}

// Reports a broken invariant with what was seen, then aborts, which libFuzzer
// records as a crash with its input.
[[noreturn]] inline void fail(const char* invariant, std::string_view seen = {}) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", invariant);
  if (!seen.empty()) {
    std::fprintf(stderr, "seen (%zu bytes): \"", seen.size());
    for (const char c : seen.substr(0, 2000)) {
      const auto u = static_cast<unsigned char>(c);
      if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\')
        std::fputc(c, stderr);
      else
        std::fprintf(stderr, "\\x%02X", u);
    }
    std::fprintf(stderr, "\"\n");
  }
  std::abort();
}

inline void check(bool holds, const char* invariant, std::string_view seen = {}) {
  if (!holds) fail(invariant, seen);
}

inline bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

inline bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace fuzz

#endif  // FUZZ_FUZZ_INPUT_H_
