#include "pc/terminal_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

TEST(TerminalText, KnowsTheSizeOfTextModesAndRequestsIt) {
  struct Case {
    int mode;
    int columns;
    std::string_view request;
  };
  for (const Case& c : {
           Case{3, 80, "\x1b[8;25;80t"},
           Case{2, 80, "\x1b[8;25;80t"},
           Case{7, 80, "\x1b[8;25;80t"},
           Case{1, 40, "\x1b[8;25;40t"},
           Case{0, 40, "\x1b[8;25;40t"},
           Case{4, 0, ""},  // graphics
           Case{-1, 0, ""},
       }) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(text_mode_columns(c.mode), c.columns);
    EXPECT_EQ(video_mode_text(c.mode), c.request);
  }
}

// What a clear sends after its colours: the erase, then every row addressed
// and painted with `columns` blanks while autowrap is off, then the cursor home.
std::string erase_and_paint(int columns) {
  std::string text = "\x1b[2J\x1b[?7l";
  for (int row = 1; row <= 25; ++row)
    text += "\x1b[" + std::to_string(row) + ";1H" +
            std::string(static_cast<std::size_t>(columns), ' ');
  return text + "\x1b[?7h\x1b[H";
}

TEST(TerminalText, ClearSetsTheColoursThenErasesPaintsTheRowsAndHomes) {
  struct Case {
    ScreenColours colours;
    int columns;
    std::string_view colour_text;
    int painted_columns;
  };
  for (const Case& c : {
           Case{{2, 14}, 80, "\x1b[0;93;42m", 80},
           Case{{}, 80, "\x1b[0;37;40m", 80},  // power-on light grey on black
           Case{{1, 0}, 40, "\x1b[0;30;44m", 40},
           Case{{7, 31}, 80, "\x1b[0;5;97;47m", 80},  // the longest
           Case{{-1, -1}, 80, "\x1b[0;5;97;47m", 80},
           Case{{0x7FFFFFFA, 0x7FEE}, 80, "\x1b[0;93;42m", 80},
           Case{{2, 14}, 0, "\x1b[0;93;42m", 80},
           Case{{2, 14}, 81, "\x1b[0;93;42m", 80},
           Case{{2, 14}, -2147483647 - 1, "\x1b[0;93;42m", 80},
       }) {
    SCOPED_TRACE(testing::Message() << c.colours.background << ", " << c.colours.text
                                    << ", " << c.columns << " columns");
    std::array<char, kClearScreenTextCapacity> buffer;
    EXPECT_EQ(clear_screen_text(c.colours, c.columns, buffer),
              std::string(c.colour_text) + erase_and_paint(c.painted_columns));
  }
}

}  // namespace
}  // namespace pc
