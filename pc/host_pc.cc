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
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed.count()));
}

void HostPc::set_video_mode(int mode) {
  const int columns = text_mode_columns(mode);
  if (columns == 0) return;
  columns_ = columns;
  if (devices_.stdout_is_terminal()) devices_.write_stdout(video_mode_text(mode));
}

void HostPc::clear_screen(int area) {
  if (area != 0 || !devices_.stdout_is_terminal()) return;
  std::array<char, kClearScreenTextCapacity> buffer;
  devices_.write_stdout(clear_screen_text(colours_, columns_, buffer));
}

}  // namespace pc
