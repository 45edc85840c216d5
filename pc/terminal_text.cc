#include "pc/terminal_text.h"

namespace pc {
namespace {

// The PC's colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2,
// blue 4.
int ansi_index(int pc_colour) {
  return ((pc_colour & 1) << 2) | (pc_colour & 2) | ((pc_colour & 4) >> 2);
}

// Appends the decimal digits of 0 <= value < 100.
std::size_t put_number(std::array<char, kClearScreenTextCapacity>& buffer, std::size_t at,
                       int value) {
  if (value >= 10) buffer[at++] = static_cast<char>('0' + value / 10);
  buffer[at++] = static_cast<char>('0' + value % 10);
  return at;
}

std::size_t put_text(std::array<char, kClearScreenTextCapacity>& buffer, std::size_t at,
                     std::string_view text) {
  for (char c : text) buffer[at++] = c;
  return at;
}

}  // namespace

int sgr_text_colour(std::int16_t pc_colour) {
  const int base = (pc_colour & 8) != 0 ? 90 : 30;
  return base + ansi_index(pc_colour);
}

bool text_colour_blinks(std::int16_t pc_colour) {
  return (pc_colour & 16) != 0;
}

int sgr_background(std::int32_t pc_colour) {
  return 40 + ansi_index(static_cast<int>(pc_colour & 7));
}

std::string_view video_mode_text(int mode) {
  switch (mode) {
    case 0:
    case 1:
      return "\x1b[8;25;40t";
    case 2:
    case 3:
    case 7:
      return "\x1b[8;25;80t";
    default:
      return {};
  }
}

// The longest text is "\x1b[0;5;97;47m\x1b[2J\x1b[H", 19 bytes.
std::string_view clear_screen_text(ScreenColours colours,
                                   std::array<char, kClearScreenTextCapacity>& buffer) {
  std::size_t at = put_text(buffer, 0, "\x1b[0;");
  if (text_colour_blinks(colours.text)) at = put_text(buffer, at, "5;");
  at = put_number(buffer, at, sgr_text_colour(colours.text));
  at = put_text(buffer, at, ";");
  at = put_number(buffer, at, sgr_background(colours.background));
  at = put_text(buffer, at, "m\x1b[2J\x1b[H");
  return {buffer.data(), at};
}

}  // namespace pc
