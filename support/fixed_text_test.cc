/*
 * Checks the builder's cursor arithmetic on small stack buffers, then its refusals. The first test
 * mixes kinds of write in one buffer until a single character is left for the NUL. The second
 * writes a number through a part, whose own cursor starts at the text's end, and takes it in by
 * its size. The death test fills a fresh 4-character buffer halfway for each case and lets the
 * case ask for more than the rest.
 */
#include "support/fixed_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <functional>
#include <string>

namespace support {
namespace {

TEST(FixedText, AppendsEveryKindOfWriteUpToTheLastCharacter) {
  char buffer[12];
  FixedText text(buffer);
  text.append('E');
  text.append(std::string_view("-"));
  text.append(std::to_chars(text.end(), text.limit(), 12));
  text.append_repeated(' ', 2);
  EXPECT_EQ(text.view(), "E-12  ");
  EXPECT_EQ(text.room(), 6u);

  // The 4 digits and their NUL take 5 of the 6 characters left. advance_printed moves on by 4
  // only, so the '!' below overwrites that NUL.
  const int printed = std::snprintf(text.end(), text.room(), "%d", 4321);
  text.advance_printed(printed);
  EXPECT_EQ(text.view(), "E-12  4321");
  text.append('!');
  text.terminate();  // the last character: the NUL is not counted
  EXPECT_EQ(text.view(), "E-12  4321!");
  EXPECT_STREQ(buffer, "E-12  4321!");
  EXPECT_EQ(text.room(), 1u);
}

TEST(FixedText, PartsAreWrittenApartAndAlignedAsPrintfPads) {
  struct Case {
    int number;
    std::size_t width;
    const char* text;  // "[" then the part, then "]"
  };
  const Case cases[] = {
      {7, 4, "[   7]"},
      {-123, 4, "[-123]"},
      {12345, 4, "[12345]"},  // wider than the width: as it stands
      {0, 0, "[0]"},
  };
  for (const Case& c : cases) {
    char buffer[16];
    FixedText text(buffer);
    text.append('[');
    FixedText part = text.part(6);
    part.append(std::to_chars(part.end(), part.limit(), c.number));
    part.align_right(c.width);
    // Comes after align_right because padding changes the part's size: 7 in width 4 has size 1
    // before and 4 after. Without this step the bracket would overwrite the number.
    text.advance(part.size());
    text.append(']');
    EXPECT_EQ(text.view(), c.text) << c.number << " in " << c.width;
  }
}

// Each overfull write, one character beyond the room; each must abort in a
// debug build before it writes.
TEST(FixedTextDeathTest, AnOverfullWriteAbortsInADebugBuild) {
#ifdef NDEBUG
  // Without the checks, a write such as the first case's would really run past the buffer.
  GTEST_SKIP() << "the checks are compiled out of an optimised build";
#else
  struct Case {
    const char* name;
    std::function<void(FixedText&)> write;  // into 4 characters, "ab" written
    const char* message;
  };
  const Case cases[] = {
      {"character",
       [](FixedText& t) {
         t.append("cd");
         t.append('e');
       },
       "no room for a character"},
      {"text", [](FixedText& t) { t.append("cde"); }, "no room for the text"},
      {"repeated", [](FixedText& t) { t.append_repeated(' ', 3); },
       "no room for the repeated character"},
      {"to_chars", [](FixedText& t) { t.append(std::to_chars(t.end(), t.limit(), 123)); },
       "to_chars had no room"},
      {"snprintf",
       [](FixedText& t) { t.advance_printed(std::snprintf(t.end(), t.room(), "cd")); },
       "snprintf's text was cut"},
      {"part", [](FixedText& t) { (void)t.part(3); }, "no room for the part"},
      {"advance", [](FixedText& t) { t.advance(3); },
       "more was written than there was room for"},
      {"padding", [](FixedText& t) { t.align_right(7); }, "no room for the padding"},
      {"terminator",
       [](FixedText& t) {
         t.append("cd");
         t.terminate();
       },
       "no room for the NUL"},
  };
  for (const Case& c : cases) {
    char buffer[4];
    FixedText text(buffer);
    text.append("ab");
    // The write runs in a child process, whose stderr must match the pattern; the .* covers the
    // line number.
    EXPECT_DEATH(c.write(text),
                 std::string("fixed_text\\.h:.*: check failed: ") + c.message)
        << c.name;
  }
#endif
}

}  // namespace
}  // namespace support
