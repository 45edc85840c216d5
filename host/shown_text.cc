#include "host/shown_text.h"

#include <cstddef>

namespace host {
namespace {

bool in(unsigned byte, unsigned low, unsigned high) {
  return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence of two bytes or more that
// starts `text`, as Unicode's table of well-formed byte sequences gives it;
// 0 when there is none.
std::size_t sequence_length(std::string_view text) {
  const auto at = [&](std::size_t i) {
    return i < text.size() ? unsigned{static_cast<unsigned char>(text[i])} : 0u;
  };
  const unsigned lead = at(0);
  // The range of the second byte, which rules out overlong forms, surrogates
  // and code points beyond U+10FFFF; later bytes are 0x80-0xbf.
  unsigned low = 0x80;
  unsigned high = 0xbf;
  std::size_t length = 0;
  if (in(lead, 0xc2, 0xdf)) {
    length = 2;
  } else if (in(lead, 0xe0, 0xef)) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (in(lead, 0xf0, 0xf4)) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (!in(at(1), low, high)) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!in(at(i), 0x80, 0xbf)) return 0;
  return length;
}

// Hands `put` the pieces of `text` as shown: runs kept as they are, and each
// escaped byte as its four characters.
template <typename Put>
void show(std::string_view text, Put put) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f) {
      std::size_t end = i + 1;
      while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x20 &&
             static_cast<unsigned char>(text[end]) < 0x7f)
        ++end;
      put(text.substr(i, end - i));
      i = end;
      continue;
    }
    const std::size_t length = sequence_length(text.substr(i));
    // U+0080-U+009F are C2 80-C2 9F: controls, shown byte by byte.
    const bool c1_control =
        length == 2 && byte == 0xc2 && static_cast<unsigned char>(text[i + 1]) <= 0x9f;
    if (length == 0 || c1_control) {
      const std::size_t escaped = c1_control ? 2 : 1;
      for (std::size_t k = 0; k < escaped; ++k) {
        constexpr char kHex[] = "0123456789abcdef";
        const auto b = static_cast<unsigned char>(text[i + k]);
        const char four[] = {'\\', 'x', kHex[b >> 4], kHex[b & 0xf]};
        put(std::string_view(four, sizeof four));
      }
      i += escaped;
      continue;
    }
    put(text.substr(i, length));
    i += length;
  }
}

}  // namespace

std::string shown_text(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  show(text, [&](std::string_view piece) { shown.append(piece); });
  return shown;
}

std::string quoted_excerpt(std::string_view text) {
  // Appended a part at a time: g++ 12's -Wrestrict mistakes a chain of
  // temporaries for an overlapping copy in optimised builds.
  std::string quoted = "\"";
  quoted.append(shown_text(text.substr(0, kLongestExcerpt)));
  quoted.append(text.size() > kLongestExcerpt ? "\"..." : "\"");
  return quoted;
}

void put_shown_text(std::string_view text, std::FILE* out) {
  show(text,
       [&](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), out); });
}

}  // namespace host
