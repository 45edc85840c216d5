// The control sequences that bring a terminal into the state of the PC's text
// screen: window size for the video mode, colours, clearing. Pure text
// building, so the bytes can be checked without a terminal.
//
//   video_mode_text(3)                  -> "\x1b[8;25;80t"   (25 rows, 80 columns)
//   clear_screen_text({2, 14}, buffer)  -> "\x1b[0;93;42m\x1b[2J\x1b[H"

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

// The window-size request for a PC text mode: modes 0 and 1 are 40 by 25,
// modes 2, 3 and 7 are 80 by 25. Any other mode gives "" (nothing to send).
std::string_view video_mode_text(int mode);

// Set the colours, clear the whole screen, cursor to the top left. The text is
// built in `buffer`, which always has room for it; the view points into it.
inline constexpr std::size_t kClearScreenTextCapacity = 32;
std::string_view clear_screen_text(ScreenColours colours,
                                   std::array<char, kClearScreenTextCapacity>& buffer);

}  // namespace pc

#endif  // PC_TERMINAL_TEXT_H_
