// What a host offers the PC stand-in (host_pc.h): its standard output, for the
// text-screen service, and the devices a tone can be played on. Descriptors
// are the host's file descriptors; -1 is none. pc_posix.cc provides the real
// ones; fake_host_devices.h scripts them for tests.

#ifndef PC_HOST_DEVICES_H_
#define PC_HOST_DEVICES_H_

#include <cstdint>
#include <string_view>

namespace pc {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;

class HostDevices {
 public:
  virtual ~HostDevices() = default;

  // Standard output, and whether it is a terminal (else it carries nothing
  // but the program's own text).
  virtual bool stdout_is_terminal() = 0;
  virtual void write_stdout(std::string_view text) = 0;

  // An environment variable's value, or nullptr when it is unset.
  virtual const char* environment(const char* name) = 0;

  // The text to write to standard output should a signal end the program
  // (a NUL-terminated literal; nullptr for none).
  virtual void set_signal_text(const char* text) = 0;

  // The text to write to standard output when the stopped program is
  // continued in the terminal's foreground (nullptr for none).
  virtual void set_resume_text(const char* text) = 0;

  // The controlling terminal opened for writing, or -1 when there is none.
  virtual int open_terminal() = 0;

  // Whether `fd` is a Linux virtual console whose tone this process may sound.
  virtual bool is_virtual_console(int fd) = 0;

  // The PC-speaker input device opened for writing, or -1 when it is absent
  // or not writable.
  virtual int open_speaker_device() = 0;

  // Sounds the console's tone with a timer divisor; divisor 0 silences it.
  virtual void sound_console(int fd, std::uint32_t divisor) = 0;

  // Sounds the speaker device at `frequency_hz`; 0 silences it.
  virtual void sound_speaker_device(int fd, std::int32_t frequency_hz) = 0;

  // Writes `text` whole, or as much as the device takes; errors are ignored.
  virtual void write(int fd, std::string_view text) = 0;

  virtual void close(int fd) = 0;
};

}  // namespace pc

#endif  // PC_HOST_DEVICES_H_
