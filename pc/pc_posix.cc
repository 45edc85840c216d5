// The PC on a POSIX host. The speaker ports drive a model of the timer and
// gate whose tone is played on the first route the host offers: the Linux
// console's tone ioctl, the PC-speaker input device, the terminal bell, or
// nothing. The text-screen service becomes terminal control sequences, sent
// only when standard output is a terminal so that redirected output carries
// nothing but the program's own text.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <string_view>

#include "pc/pc.h"
#include "pc/terminal_text.h"
#include "pc/tone_route.h"

#ifdef __linux__
#include <linux/input.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#endif

namespace pc {
namespace {

const std::chrono::steady_clock::time_point program_start =
    std::chrono::steady_clock::now();

void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // the screen service reports nothing; the run goes on
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool stdout_is_terminal() {
  return ::isatty(STDOUT_FILENO) == 1;
}

int open_controlling_terminal() {
  return ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

// Plays the modelled speaker. The route is chosen at the first tone and kept.
class HostSpeaker final : public ToneSink {
 public:
  HostSpeaker() = default;
  HostSpeaker(const HostSpeaker&) = delete;
  HostSpeaker& operator=(const HostSpeaker&) = delete;

  ~HostSpeaker() override {
    if (sounding_) silence();
    if (owns_fd_) ::close(fd_);
  }

  void sound(Tone tone) override {
    if (route_ == Route::kUnchosen) choose_route();
    switch (route_) {
#ifdef __linux__
      case Route::kConsole:
        ::ioctl(fd_, KIOCSOUND, static_cast<unsigned long>(tone.divisor));
        break;
      case Route::kSpeakerDevice:
        send_tone_event(tone.frequency_hz);
        break;
#endif
      case Route::kBell:
        if (!sounding_) write_all(fd_, "\a");
        break;
      default:
        break;
    }
    sounding_ = true;
  }

  void silence() override {
    switch (route_) {
#ifdef __linux__
      case Route::kConsole:
        ::ioctl(fd_, KIOCSOUND, 0UL);
        break;
      case Route::kSpeakerDevice:
        send_tone_event(0);
        break;
#endif
      default:
        break;  // a bell ends by itself
    }
    sounding_ = false;
  }

 private:
  enum class Route { kUnchosen, kConsole, kSpeakerDevice, kBell, kSilent };

  void choose_route() {
#ifdef __linux__
    if (choose_console() || choose_speaker_device()) return;
#endif
    fd_ = open_controlling_terminal();
    owns_fd_ = fd_ >= 0;
    route_ = fd_ >= 0 ? Route::kBell : Route::kSilent;
  }

#ifdef __linux__
  // A virtual console answers KDGETMODE; KIOCSOUND 0 (silence) shows that this
  // process may sound it.
  static bool is_usable_console(int fd) {
    int mode = 0;
    return ::ioctl(fd, KDGETMODE, &mode) == 0 && ::ioctl(fd, KIOCSOUND, 0UL) == 0;
  }

  bool choose_console() {
    const int tty = open_controlling_terminal();
    for (const int fd : {tty, STDIN_FILENO, STDOUT_FILENO}) {
      if (fd >= 0 && is_usable_console(fd)) {
        if (tty >= 0 && fd != tty) ::close(tty);
        fd_ = fd;
        owns_fd_ = fd == tty;
        route_ = Route::kConsole;
        return true;
      }
    }
    if (tty >= 0) ::close(tty);
    return false;
  }

  bool choose_speaker_device() {
    fd_ = ::open("/dev/input/by-path/platform-pcspkr-event-spkr", O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    owns_fd_ = true;
    route_ = Route::kSpeakerDevice;
    return true;
  }

  void send_tone_event(std::int32_t frequency_hz) {
    input_event event{};
    event.type = EV_SND;
    event.code = SND_TONE;
    event.value = frequency_hz;
    [[maybe_unused]] const ssize_t written = ::write(fd_, &event, sizeof event);
  }
#endif

  Route route_ = Route::kUnchosen;
  int fd_ = -1;
  bool owns_fd_ = false;
  bool sounding_ = false;
};

class PosixPc final : public Pc {
 public:
  std::uint8_t inportb(std::uint16_t port) override { return ports_.read(port); }
  void outportb(std::uint16_t port, std::uint8_t byte) override {
    ports_.write(port, byte);
  }

  // Wraps like any 32-bit count, after about 24.8 days.
  std::int32_t clock_ms() override {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - program_start);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed.count()));
  }

  void set_video_mode(int mode) override {
    if (stdout_is_terminal()) write_all(STDOUT_FILENO, video_mode_text(mode));
  }

  void set_background(std::int32_t colour) override { colours_.background = colour; }
  void set_text_colour(std::int16_t colour) override { colours_.text = colour; }

  // Only area 0, the whole screen, is known.
  void clear_screen(int area) override {
    if (area != 0 || !stdout_is_terminal()) return;
    std::array<char, kClearScreenTextCapacity> buffer;
    write_all(STDOUT_FILENO, clear_screen_text(colours_, buffer));
  }

 private:
  HostSpeaker speaker_;
  ToneRoute ports_{speaker_};
  ScreenColours colours_;
};

}  // namespace

Pc& host() {
  static PosixPc pc;
  return pc;
}

}  // namespace pc
