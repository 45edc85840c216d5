// The PC's text-screen service on a console with a character buffer and cell
// attributes, such as the Windows console: the video mode sizes the buffer and
// window, clearing fills every cell with a blank in the colours' attribute and
// puts the cursor home, and the attribute the console had before is given
// back when the ConsoleScreen goes.
//
//   set_video_mode(3)                       -> device.set_size(80, 25)
//   set_background(2); set_text_colour(14)  -> (remembered)
//   clear_screen(0)                         -> device.clear(0x2E)
//   ~ConsoleScreen()                        -> device.set_attribute(the first one)
//
// When standard output is not a console (redirected to a file or a pipe) the
// device is not touched at all. Only area 0 of clear_screen, the whole screen,
// is known; other areas and video modes other than the text modes change
// nothing. What the console refuses (a size, say) is let be.

#ifndef PC_CONSOLE_SCREEN_H_
#define PC_CONSOLE_SCREEN_H_

#include <cstdint>
#include <optional>

#include "pc/terminal_text.h"

namespace pc {

// A console's cell attribute: text colour in bits 0 to 3 and background in
// bits 4 to 6, the PC's layout, which the Windows console shares (blue 1,
// green 2, red 4, bright 8). A console has no blinking text, so the blink bit
// of text colours 16 to 31 is dropped.
//   {2, 14} -> 0x2E; {0, 7} -> 0x07; {10, 30} -> 0x2E; {1, 15} -> 0x1F
std::uint16_t console_attribute(ScreenColours colours);

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // Whether standard output is a console; asked once.
  virtual bool is_console() = 0;

  // The attribute that text is written in now, or none when it cannot be read.
  virtual std::optional<std::uint16_t> attribute() = 0;

  // The character buffer and the window onto it, `columns` by `rows`.
  virtual void set_size(int columns, int rows) = 0;

  // Every cell of the buffer a blank in `attribute`, the cursor at the top
  // left, and text from here on written in `attribute`.
  virtual void clear(std::uint16_t attribute) = 0;

  // Text from here on written in `attribute`.
  virtual void set_attribute(std::uint16_t attribute) = 0;

  // Text from here on written in `attribute`, and the rest of the cursor's
  // line blanked in it, so that what follows the program (a shell's prompt)
  // stands on the console's own colours.
  virtual void restore(std::uint16_t attribute) = 0;
};

class ConsoleScreen {
 public:
  explicit ConsoleScreen(ConsoleDevice& device) : device_(device) {}
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;
  ~ConsoleScreen();

  void set_video_mode(int mode);
  void set_background(std::int32_t colour) { colours_.background = colour; }
  void set_text_colour(std::int16_t colour) { colours_.text = colour; }
  void clear_screen(int area);

  // Gives the console its first attribute back, when the screen changed it;
  // the destructor does the same.
  void give_back();

 private:
  // Whether the device is a console, noting its attribute the first time.
  bool console();

  ConsoleDevice& device_;
  ScreenColours colours_;
  std::optional<bool> is_console_;
  std::optional<std::uint16_t> original_attribute_;
  bool changed_ = false;
};

}  // namespace pc

#endif  // PC_CONSOLE_SCREEN_H_
