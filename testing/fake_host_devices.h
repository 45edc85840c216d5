// HostDevices for tests: the host is scripted (which devices exist, which
// descriptors are virtual consoles) and every call is logged in order, as text.
// The controlling terminal opens as descriptors 10, 11, ...; the speaker
// device as 20, 21, ....
//
//   FakeHostDevices devices({.terminal_is_console = true});
//   devices.open_terminal()            -> 10     log: "open terminal -> 10"
//   devices.is_virtual_console(10)     -> true   log: "console? 10 -> yes"
//   devices.sound_console(10, 2711)              log: "console 10 tone 2711"
//   devices.write(10, "\a")                      log: "write 10 \a"

#ifndef TESTING_FAKE_HOST_DEVICES_H_
#define TESTING_FAKE_HOST_DEVICES_H_

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/host_devices.h"

namespace test_support {

struct FakeHostSetup {
  bool has_terminal = true;
  bool terminal_is_console = false;
  bool stdin_is_console = false;
  bool stdout_is_console = false;
  bool speaker_device_writable = false;
  bool stdout_is_terminal = false;
  const char* term = "xterm";      // nullptr: unset
  const char* no_color = nullptr;  // nullptr: unset
};

class FakeHostDevices final : public pc::HostDevices {
 public:
  static constexpr int kFirstTerminalFd = 10;
  static constexpr int kFirstSpeakerFd = 20;

  explicit FakeHostDevices(FakeHostSetup setup = {}) : setup_(setup) {}

  bool stdout_is_terminal() override { return setup_.stdout_is_terminal; }
  void write_stdout(std::string_view text) override { stdout_text_ += text; }

  const char* environment(const char* name) override {
    const std::string_view variable = name;
    if (variable == "TERM") return setup_.term;
    if (variable == "NO_COLOR") return setup_.no_color;
    return nullptr;
  }

  void set_signal_text(const char* text) override { signal_text_ = text; }
  void set_resume_text(const char* text) override { resume_text_ = text; }

  int open_terminal() override {
    const int fd = setup_.has_terminal ? opened(next_terminal_fd_++) : -1;
    log("open terminal -> " + fd_text(fd));
    return fd;
  }

  bool is_virtual_console(int fd) override {
    const bool console =
        (fd >= kFirstTerminalFd && fd < kFirstSpeakerFd && setup_.terminal_is_console) ||
        (fd == pc::kStandardInput && setup_.stdin_is_console) ||
        (fd == pc::kStandardOutput && setup_.stdout_is_console);
    log("console? " + std::to_string(fd) + " -> " + (console ? "yes" : "no"));
    return console;
  }

  int open_speaker_device() override {
    const int fd = setup_.speaker_device_writable ? opened(next_speaker_fd_++) : -1;
    log("open speaker -> " + fd_text(fd));
    return fd;
  }

  void sound_console(int fd, std::uint32_t divisor) override {
    sounding_ = divisor != 0;
    log("console " + std::to_string(fd) + " tone " + std::to_string(divisor));
  }

  void sound_speaker_device(int fd, std::int32_t frequency_hz) override {
    sounding_ = frequency_hz != 0;
    log("speaker " + std::to_string(fd) + " tone " + std::to_string(frequency_hz));
  }

  void write(int fd, std::string_view text) override {
    log("write " + std::to_string(fd) + " " + std::string(text));
  }

  void close(int fd) override {
    open_fds_.erase(fd);
    log("close " + std::to_string(fd));
  }

  // Everything called so far, in order; take_log() also empties it.
  const std::vector<std::string>& calls() const { return log_; }
  std::vector<std::string> take_log() {
    std::vector<std::string> taken;
    taken.swap(log_);
    return taken;
  }

  // Whether a console or speaker-device tone is on.
  bool sounding() const { return sounding_; }
  // Descriptors opened and not yet closed.
  const std::set<int>& open_fds() const { return open_fds_; }
  const std::string& stdout_text() const { return stdout_text_; }
  // What a signal would write now; nullptr for nothing.
  const char* signal_text() const { return signal_text_; }
  const char* resume_text() const { return resume_text_; }

 private:
  int opened(int fd) {
    open_fds_.insert(fd);
    return fd;
  }
  static std::string fd_text(int fd) { return fd < 0 ? "none" : std::to_string(fd); }
  void log(std::string call) { log_.push_back(std::move(call)); }

  FakeHostSetup setup_;
  int next_terminal_fd_ = kFirstTerminalFd;
  int next_speaker_fd_ = kFirstSpeakerFd;
  bool sounding_ = false;
  std::set<int> open_fds_;
  std::string stdout_text_;
  const char* signal_text_ = nullptr;
  const char* resume_text_ = nullptr;
  std::vector<std::string> log_;
};

}  // namespace test_support

#endif  // TESTING_FAKE_HOST_DEVICES_H_
