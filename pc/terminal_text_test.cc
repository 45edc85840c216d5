#include "pc/terminal_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace pc {
namespace {

TEST(TerminalText, MapsEveryPcTextColourToItsSgrColour) {
  // PC order: black blue green cyan red magenta brown light-grey, then bright.
  constexpr int kSgr[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                            90, 94, 92, 96, 91, 95, 93, 97};
  for (std::int16_t colour = 0; colour < 32; ++colour) {
    SCOPED_TRACE(colour);
    EXPECT_EQ(sgr_text_colour(colour), kSgr[colour % 16]);
    EXPECT_EQ(text_colour_blinks(colour), colour >= 16);
  }
  EXPECT_EQ(sgr_text_colour(14), 93);
}

TEST(TerminalText, MapsBackgroundColoursByTheirLowThreeBits) {
  constexpr int kSgr[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  for (std::int32_t colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE(colour);
    EXPECT_EQ(sgr_background(colour), kSgr[colour % 8]);
  }
  EXPECT_EQ(sgr_background(2), 42);
}

TEST(TerminalText, RequestsTheWindowSizeOfTextModes) {
  EXPECT_EQ(video_mode_text(3), "\x1b[8;25;80t");
  EXPECT_EQ(video_mode_text(2), "\x1b[8;25;80t");
  EXPECT_EQ(video_mode_text(7), "\x1b[8;25;80t");
  EXPECT_EQ(video_mode_text(1), "\x1b[8;25;40t");
  EXPECT_EQ(video_mode_text(4), "");  // graphics
  EXPECT_EQ(video_mode_text(-1), "");
}

TEST(TerminalText, ClearSetsTheColoursThenErasesAndHomes) {
  struct Case {
    ScreenColours colours;
    std::string_view text;
  };
  for (const Case& c : {
           Case{{2, 14}, "\x1b[0;93;42m\x1b[2J\x1b[H"},
           Case{{}, "\x1b[0;37;40m\x1b[2J\x1b[H"},  // power-on light grey on black
           Case{{1, 0}, "\x1b[0;30;44m\x1b[2J\x1b[H"},
           Case{{7, 31}, "\x1b[0;5;97;47m\x1b[2J\x1b[H"},  // the longest
           Case{{-1, -1}, "\x1b[0;5;97;47m\x1b[2J\x1b[H"},
           Case{{0x7FFFFFFA, 0x7FEE}, "\x1b[0;93;42m\x1b[2J\x1b[H"},
       }) {
    SCOPED_TRACE(testing::Message() << c.colours.background << ", " << c.colours.text);
    std::array<char, kClearScreenTextCapacity> buffer;
    EXPECT_EQ(clear_screen_text(c.colours, buffer), c.text);
  }
}

}  // namespace
}  // namespace pc
