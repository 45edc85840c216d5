#include "host/shown_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "testing/files.h"

namespace host {
namespace {

using namespace std::string_literals;

TEST(ShownText, EscapesControlsAndMalformedBytesAndKeepsTheRest) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain name", "KESTRAMO.DAT", "KESTRAMO.DAT"},
      {"empty", "", ""},
      {"every printable ASCII byte", " !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~",
       " !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~"},
      {"Windows path", "C:\\plans\\a.dat", "C:\\plans\\a.dat"},
      {"escape sequence", "\x1b[2J", "\\x1b[2J"},
      {"NUL, tab, CR, LF, 0x1f", "a\0b\t\r\n\x1f"s, "a\\x00b\\x09\\x0d\\x0a\\x1f"},
      {"DEL", "\x7f", "\\x7f"},
      {"2 bytes: ä", "Flansch_\xc3\xa4.dat", "Flansch_\xc3\xa4.dat"},
      {"U+00A0, the first kept above ASCII", "\xc2\xa0", "\xc2\xa0"},
      {"U+0080 and U+009F (CSI is U+009B)", "\xc2\x80\xc2\x9f\xc2\x9b",
       "\\xc2\\x80\\xc2\\x9f\\xc2\\x9b"},
      {"3 bytes: euro sign, U+FFFD", "\xe2\x82\xac\xef\xbf\xbd",
       "\xe2\x82\xac\xef\xbf\xbd"},
      {"4 bytes: U+10000, U+10FFFF", "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
       "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"},
      {"lone continuation byte", "a\x80z", "a\\x80z"},
      {"bytes never in UTF-8", "\xc0\xc1\xf5\xff", "\\xc0\\xc1\\xf5\\xff"},
      {"overlong NUL and slash", "\xc0\x80\xe0\x80\xaf", "\\xc0\\x80\\xe0\\x80\\xaf"},
      {"surrogate U+D800", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"cut short at the end", "a\xe2\x82", "a\\xe2\\x82"},
      {"cut short before ASCII", "\xe2\x82z\xc3", "\\xe2\\x82z\\xc3"},
      {"a lead byte then an escape", "\xc3\x1b[m", "\\xc3\\x1b[m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shown_text(c.text), c.shown);
    // The stream form writes the same bytes.
    std::FILE* const stream = test_support::scratch_file();
    ASSERT_NE(stream, nullptr);
    put_shown_text(c.text, stream);
    EXPECT_EQ(test_support::read_back(stream), c.shown);
    std::fclose(stream);
  }
}

TEST(QuotedExcerpt, AtMostFortyEightBytesShownInQuotes) {
  EXPECT_EQ(quoted_excerpt("1.5x"), "\"1.5x\"");
  EXPECT_EQ(quoted_excerpt(""), "\"\"");
  EXPECT_EQ(quoted_excerpt(std::string(48, 'a')), "\"" + std::string(48, 'a') + "\"");
  EXPECT_EQ(quoted_excerpt(std::string(49, 'a')), "\"" + std::string(48, 'a') + "\"...");
  EXPECT_EQ(quoted_excerpt("\x1b[2J\xff"), "\"\\x1b[2J\\xff\"");
  // Whatever the input, a short message: 48 bytes escaped are 192 at most.
  const std::string bad(4 << 20, '\xff');
  const std::string shown = quoted_excerpt(bad);
  EXPECT_EQ(shown.size(), 2 + 48 * 4 + 3u);
  EXPECT_TRUE(shown.ends_with("\\xff\"..."));
}

TEST(ShownText, NoByteOfTheShownTextIsAControl) {
  // Every byte, alone and after each lead byte, shows without a control:
  // no C0, no DEL and no UTF-8 C1 control survives.
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const std::string text = {static_cast<char>(first), static_cast<char>(second)};
      const std::string shown = shown_text(text);
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto byte = static_cast<unsigned char>(shown[i]);
        ASSERT_FALSE(byte < 0x20 || byte == 0x7f) << first << " " << second;
        ASSERT_FALSE(byte == 0xc2 && i + 1 < shown.size() &&
                     static_cast<unsigned char>(shown[i + 1]) < 0xa0)
            << first << " " << second;
      }
    }
  }
}

}  // namespace
}  // namespace host
