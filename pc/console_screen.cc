/*
 * Colours are only remembered until a clear turns them into one cell attribute for the device. The
 * first call that needs the console asks what it is and notes its attribute, before anything has
 * changed it. That attribute goes back through restore(), on request or at destruction.
 */
#include "pc/console_screen.h"

namespace pc {

std::uint16_t console_attribute(ScreenColours colours) {
  return static_cast<std::uint16_t>((colours.text & 0x0F) | (colours.background & 0x07)
                                                                << 4);
}

ConsoleScreen::~ConsoleScreen() {
  give_back();
}

void ConsoleScreen::give_back() {
  // Only a clear sets changed_, so a console that was merely resized is left alone. Resetting the
  // flag keeps the destructor from restoring twice, while a later clear arms it again.
  if (changed_ && original_attribute_) device_.restore(*original_attribute_);
  changed_ = false;
}

bool ConsoleScreen::console() {
  if (!is_console_) {
    is_console_ = device_.is_console();
    if (*is_console_) original_attribute_ = device_.attribute();
  }
  return *is_console_;
}

void ConsoleScreen::set_video_mode(int mode) {
  const int columns = text_mode_columns(mode);
  if (columns == 0 || !console()) return;
  device_.set_size(columns, kScreenRows);
}

void ConsoleScreen::clear_screen(int area) {
  if (area != 0 || !console()) return;
  device_.clear(console_attribute(colours_));
  changed_ = true;
}

}  // namespace pc
