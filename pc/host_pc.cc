/*
 * Screen calls become terminal text, and the clock is milliseconds since start-up. Each mode or
 * clear call looks at the terminal afresh and readies the text a signal would write; a clear then
 * paints with the remembered colours and columns. HostPc has no destructor to undo this, so the
 * run's end must call give_back_terminal().
 */
#include "pc/host_pc.h"

#include <array>
#include <chrono>

namespace pc {
namespace {

const std::chrono::steady_clock::time_point program_start =
    std::chrono::steady_clock::now();

}  // namespace

std::int32_t HostPc::clock_ms() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - program_start);
  // Going through 32 unsigned bits drops the high part of the count, so it wraps instead of
  // running out of range.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed.count()));
}

Terminal HostPc::terminal() {
  terminal_ = terminal_kind(devices_.stdout_is_terminal(), devices_.environment("TERM"),
                            devices_.environment("NO_COLOR"));
  screen_used_ = true;
  if (terminal_ != Terminal::kNone)
    devices_.set_signal_text(end_text(terminal_, Cursor::kAnywhere));
  return terminal_;
}

void HostPc::set_video_mode(int mode) {
  terminal();
  const int columns = text_mode_columns(mode);
  if (columns != 0) columns_ = columns;
}

void HostPc::clear_screen(int area) {
  const Terminal shown = terminal();
  if (area != 0) return;
  std::array<char, kClearScreenTextCapacity> buffer;
  const std::string_view text = clear_screen_text(shown, colours_, columns_, buffer);
  if (!text.empty()) devices_.write_stdout(text);
  auto& resume = resume_texts_[next_resume_text_];
  // The next clear builds its text in the other buffer, leaving the one just handed over
  // unchanged.
  next_resume_text_ = 1 - next_resume_text_;
  const char* colours = colour_text(shown, colours_, resume);
  devices_.set_resume_text(colours[0] != '\0' ? colours : nullptr);
}

void HostPc::give_back_terminal() {
  if (!screen_used_) return;
  devices_.set_signal_text(nullptr);
  devices_.set_resume_text(nullptr);
  // The kind noted at the last screen call is used, so the ending matches what was set up even if
  // the environment has changed since.
  const std::string_view text = end_text(terminal_, Cursor::kAtLineStart);
  if (!text.empty()) devices_.write_stdout(text);
  screen_used_ = false;
}

}  // namespace pc
