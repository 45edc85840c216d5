// The control sequences that bring a terminal into the state of the PC's text
// screen: window size for the video mode, colours, clearing. Pure text
// building, so the bytes can be checked without a terminal.
//
//   video_mode_text(3)                      -> "\x1b[8;25;80t"   (25 rows, 80 columns)
//   clear_screen_text({2, 14}, 80, buffer)  -> "\x1b[0;93;42m\x1b[2J\x1b[?7l"
//                                              "\x1b[1;1H" 80 blanks ... "\x1b[25;1H"
//                                              80 blanks "\x1b[?7h\x1b[H"

#ifndef PC_TERMINAL_TEXT_H_
#define PC_TERMINAL_TEXT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pc {

// PC colour numbers: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey; +8 bright; text colours 16 to 31 blink. The power-on
// state is light grey on black.
struct ScreenColours {
  std::int32_t background = 0;
  std::int16_t text = 7;
};

// The SGR parameter for a PC text colour; only its low 5 bits count.
//   14 -> 93 (bright yellow); 6 -> 33; 1 -> 34; 30 -> 93 (and blinks)
int sgr_text_colour(std::int16_t pc_colour);
bool text_colour_blinks(std::int16_t pc_colour);

// The SGR parameter for a PC background colour; only its low 3 bits count.
//   2 -> 42; 4 -> 41; 10 -> 42
int sgr_background(std::int32_t pc_colour);

// The text screen of the PC's text modes: modes 0 and 1 are 40 by 25, modes
// 2, 3 and 7 are 80 by 25; any other mode has no text screen (0 columns).
inline constexpr int kScreenRows = 25;
inline constexpr int kWidestScreenColumns = 80;
int text_mode_columns(int mode);

// The window-size request for a PC text mode; "" (nothing to send) for any
// other mode.
std::string_view video_mode_text(int mode);

// Set the colours, clear the whole screen, cursor to the top left. The erase
// alone leaves the blanks in the default colours on a terminal without
// background-colour erase, so the screen's rows are then painted with
// `columns` blanks each, with autowrap off so that the last cell neither wraps
// nor scrolls. Columns outside 1 to 80 count as 80. The text is built in
// `buffer`, which always has room for it; the view points into it.
// Room for the longest text: blinking colours, and every row address taken at
// its widest.
inline constexpr std::size_t kClearScreenTextCapacity =
    sizeof "\x1b[0;5;97;47m\x1b[2J\x1b[?7l" - 1 +
    kScreenRows * (sizeof "\x1b[25;1H" - 1 + kWidestScreenColumns) +
    sizeof "\x1b[?7h\x1b[H" - 1;
std::string_view clear_screen_text(ScreenColours colours, int columns,
                                   std::array<char, kClearScreenTextCapacity>& buffer);

}  // namespace pc

#endif  // PC_TERMINAL_TEXT_H_
