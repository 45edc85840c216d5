// A name or argument that the user gave, made safe to show in a message on a
// terminal: bytes that could move the cursor, change colours or clear the
// screen are written as \xNN, the rest as it is.
//
//   "KESTRAMO.DAT"        -> "KESTRAMO.DAT"
//   "Flansch_\xc3\xa4.dat" -> "Flansch_\xc3\xa4.dat" (ä, well-formed UTF-8, kept)
//   "\x1b[2J"             -> "\\x1b[2J"
//   "a\tb\x7f"            -> "a\\x09b\\x7f"
//   "\xc2\x9b" (U+009B)   -> "\\xc2\\x9b"
//   "\xff", "\xc3"        -> "\\xff", "\\xc3" (not UTF-8)
//   "C:\\plans\\a.dat"    -> "C:\\plans\\a.dat" (a backslash stays one)
//
// Escaped: the C0 controls 0x00-0x1f, DEL 0x7f, the C1 controls U+0080-U+009F
// in UTF-8, and every byte that is not part of a well-formed UTF-8 sequence
// (overlong forms, surrogates, beyond U+10FFFF, cut short), each on its own.
// Kept: printable ASCII, the backslash included, so that a Windows path reads
// as typed, and well-formed UTF-8 from U+00A0 on.

#ifndef HOST_SHOWN_TEXT_H_
#define HOST_SHOWN_TEXT_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace host {

std::string shown_text(std::string_view text);

// How a message quotes input it refuses: at most kLongestExcerpt bytes of
// it, shown as above, in double quotes, and "..." after them where the text
// goes on; so that a message stays short whatever the input.
//   "1.5x"                 -> "\"1.5x\""
//   60 bytes of 'a'        -> "\"aaa...a\"..." (48 of them)
//   "\xff\xff" * 1000000  -> "\"\\xff...\\xff\"..." (48 escapes)
inline constexpr std::size_t kLongestExcerpt = 48;
std::string quoted_excerpt(std::string_view text);

// The same, written to `out` as it is made, with no storage of its own: for
// the calculator's run, which allocates nothing.
void put_shown_text(std::string_view text, std::FILE* out);

}  // namespace host

#endif  // HOST_SHOWN_TEXT_H_
