// The host's devices on POSIX: standard output, the controlling terminal and,
// on Linux, the virtual console's tone ioctl and the PC-speaker input device.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "host/signal_cleanup.h"
#include "pc/host_devices.h"
#include "pc/host_pc.h"
#include "pc/pc.h"

#ifdef __linux__
#include <linux/input.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#endif

namespace pc {
namespace {

class PosixDevices final : public HostDevices {
 public:
  bool stdout_is_terminal() override { return ::isatty(STDOUT_FILENO) == 1; }
  void write_stdout(std::string_view text) override { write(STDOUT_FILENO, text); }

  const char* environment(const char* name) override { return std::getenv(name); }
  void set_signal_text(const char* text) override {
    host::set_signal_terminal_text(text);
  }
  void set_resume_text(const char* text) override { host::set_signal_resume_text(text); }

  int open_terminal() override {
    return ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  }

#ifdef __linux__
  // A virtual console answers KDGETMODE; KIOCSOUND 0 (silence) shows that this
  // process may sound it.
  bool is_virtual_console(int fd) override {
    int mode = 0;
    return ::ioctl(fd, KDGETMODE, &mode) == 0 && ::ioctl(fd, KIOCSOUND, 0UL) == 0;
  }

  int open_speaker_device() override {
    return ::open("/dev/input/by-path/platform-pcspkr-event-spkr", O_WRONLY | O_CLOEXEC);
  }

  void sound_console(int fd, std::uint32_t divisor) override {
    ::ioctl(fd, KIOCSOUND, static_cast<unsigned long>(divisor));
  }

  void sound_speaker_device(int fd, std::int32_t frequency_hz) override {
    input_event event{};
    event.type = EV_SND;
    event.code = SND_TONE;
    event.value = frequency_hz;
    [[maybe_unused]] const ssize_t written = ::write(fd, &event, sizeof event);
  }
#else
  bool is_virtual_console(int) override {
    return false;
  }
  int open_speaker_device() override {
    return -1;
  }
  void sound_console(int, std::uint32_t) override {}
  void sound_speaker_device(int, std::int32_t) override {}
#endif

  void write(int fd, std::string_view text) override {
    while (!text.empty()) {
      const ssize_t written = ::write(fd, text.data(), text.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return;  // the screen service and the bell report nothing; the run goes on
      }
      text.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  void close(int fd) override {
    ::close(fd);
  }
};

}  // namespace

StandardStreams prepare_standard_streams() {
  StandardStreams streams;
  const struct {
    int fd;
    bool& was_closed;
  } standard[] = {{STDIN_FILENO, streams.input_was_closed},
                  {STDOUT_FILENO, streams.output_was_closed},
                  {STDERR_FILENO, streams.error_was_closed}};
  for (const auto& s : standard) {
    // open() takes the lowest free number: this very one.
    if (::fcntl(s.fd, F_GETFD) == -1 && errno == EBADF) {
      s.was_closed = true;
      ::open("/dev/null", O_RDWR);
    }
  }
  streams.input_is_terminal = ::isatty(STDIN_FILENO) == 1;
  host::install_signal_cleanup();
  return streams;
}

namespace {

HostPc& host_pc() {
  static PosixDevices devices;
  static HostPc pc(devices);
  return pc;
}

}  // namespace

Pc& host() {
  return host_pc();
}

void give_back_terminal() {
  host_pc().give_back_terminal();
}

}  // namespace pc
