// The PC stand-in on Windows: the text screen on the console API, the tone as
// a square wave through waveOut, the clock on the performance counter, and
// standard streams in binary mode.
//
// The tone follows the modelled speaker gate: it starts when the gate opens
// and stops when it closes, so the busy wait of the tone times it and the tone
// has ended when that wait returns. Beep would need the length up front,
// which the gate does not tell, and blocks for that length: it could only
// sound after the gate had closed, doubling the wait. A host without a sound
// device (waveOutOpen fails) plays nothing.

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <cstdint>
#include <cstdio>
#include <optional>

#include "host/signal_cleanup.h"
#include "pc/console_screen.h"
#include "pc/pc.h"
#include "pc/square_wave.h"
#include "pc/tone_route.h"

namespace pc {
namespace {

class Win32Console final : public ConsoleDevice {
 public:
  bool is_console() override {
    out_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return out_ != nullptr && out_ != INVALID_HANDLE_VALUE &&
           ::GetConsoleMode(out_, &mode) != 0;
  }

  std::optional<std::uint16_t> attribute() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (::GetConsoleScreenBufferInfo(out_, &info) == 0) return std::nullopt;
    return info.wAttributes;
  }

  // The window must fit inside the buffer at every step, so it is made as
  // small as can be before the buffer is sized, then opened to the buffer's
  // size. A console that will not take the size keeps its window.
  void set_size(int columns, int rows) override {
    CONSOLE_SCREEN_BUFFER_INFO before;
    if (::GetConsoleScreenBufferInfo(out_, &before) == 0) return;
    const SMALL_RECT one_cell = {0, 0, 0, 0};
    ::SetConsoleWindowInfo(out_, TRUE, &one_cell);
    const COORD size = {static_cast<SHORT>(columns), static_cast<SHORT>(rows)};
    if (::SetConsoleScreenBufferSize(out_, size) == 0) {
      ::SetConsoleWindowInfo(out_, TRUE, &before.srWindow);
      return;
    }
    const SMALL_RECT window = {0, 0, static_cast<SHORT>(columns - 1),
                               static_cast<SHORT>(rows - 1)};
    ::SetConsoleWindowInfo(out_, TRUE, &window);
  }

  // The first paint tells the console handler the attribute it paints over,
  // the console's own, to give back should the program be ended.
  void clear(std::uint16_t attribute) override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (::GetConsoleScreenBufferInfo(out_, &info) == 0) return;
    if (!painted_) host::set_signal_console_attribute(out_, info.wAttributes);
    painted_ = true;
    const auto cells =
        static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home = {0, 0};
    DWORD done = 0;
    ::FillConsoleOutputCharacterA(out_, ' ', cells, home, &done);
    ::FillConsoleOutputAttribute(out_, attribute, cells, home, &done);
    ::SetConsoleTextAttribute(out_, attribute);
    ::SetConsoleCursorPosition(out_, home);
  }

  void set_attribute(std::uint16_t attribute) override {
    ::SetConsoleTextAttribute(out_, attribute);
  }

  void restore(std::uint16_t attribute) override {
    ::SetConsoleTextAttribute(out_, attribute);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (::GetConsoleScreenBufferInfo(out_, &info) == 0) return;
    const auto rest = static_cast<DWORD>(info.dwSize.X - info.dwCursorPosition.X);
    DWORD done = 0;
    ::FillConsoleOutputAttribute(out_, attribute, rest, info.dwCursorPosition, &done);
    ::FillConsoleOutputCharacterA(out_, ' ', rest, info.dwCursorPosition, &done);
    host::set_signal_console_attribute(nullptr, 0);
    painted_ = false;
  }

 private:
  HANDLE out_ = nullptr;
  bool painted_ = false;  // since the console's attribute was last given back
};

// Plays each tone as one looping buffer of a square wave; a change of pitch
// starts a new loop. The device is opened at the first tone and kept.
class WaveOutSpeaker final : public ToneSink {
 public:
  WaveOutSpeaker() = default;
  WaveOutSpeaker(const WaveOutSpeaker&) = delete;
  WaveOutSpeaker& operator=(const WaveOutSpeaker&) = delete;
  ~WaveOutSpeaker() override {
    silence();
    if (device_ != nullptr) ::waveOutClose(device_);
  }

  void sound(Tone tone) override {
    silence();
    if (!open()) return;
    const std::size_t samples = square_wave(tone.frequency_hz, wave_);
    if (samples == 0) return;
    header_ = {};
    header_.lpData = reinterpret_cast<LPSTR>(wave_.data());
    header_.dwBufferLength = static_cast<DWORD>(samples);
    header_.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    header_.dwLoops = 0xFFFFFFFF;  // about 136 years of a one-second loop
    if (::waveOutPrepareHeader(device_, &header_, sizeof header_) != MMSYSERR_NOERROR)
      return;
    prepared_ = true;
    ::waveOutWrite(device_, &header_, sizeof header_);
  }

  void silence() override {
    if (!prepared_) return;
    ::waveOutReset(device_);  // stops at once and hands the buffer back
    ::waveOutUnprepareHeader(device_, &header_, sizeof header_);
    prepared_ = false;
  }

 private:
  bool open() {
    if (!tried_open_) {
      tried_open_ = true;
      WAVEFORMATEX format = {};
      format.wFormatTag = WAVE_FORMAT_PCM;
      format.nChannels = 1;
      format.nSamplesPerSec = kSquareWaveRate;
      format.wBitsPerSample = 8;
      format.nBlockAlign = 1;
      format.nAvgBytesPerSec = kSquareWaveRate;
      if (::waveOutOpen(&device_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) !=
          MMSYSERR_NOERROR)
        device_ = nullptr;
    }
    return device_ != nullptr;
  }

  HWAVEOUT device_ = nullptr;
  bool tried_open_ = false;
  bool prepared_ = false;
  WAVEHDR header_ = {};
  SquareWaveBuffer wave_ = {};
};

LARGE_INTEGER performance_count() {
  LARGE_INTEGER count;
  ::QueryPerformanceCounter(&count);
  return count;
}

const LARGE_INTEGER program_start = performance_count();

// Members go in reverse order: the tone is silenced, then the console's
// attribute given back.
class Win32Pc final : public Pc {
 public:
  std::uint8_t inportb(std::uint16_t port) override { return ports_.read(port); }
  void outportb(std::uint16_t port, std::uint8_t byte) override {
    ports_.write(port, byte);
  }

  // Wraps like any 32-bit count, after about 24.8 days.
  std::int32_t clock_ms() override {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    const auto ticks =
        static_cast<std::uint64_t>(performance_count().QuadPart - program_start.QuadPart);
    const std::uint64_t ms =
        ticks / static_cast<std::uint64_t>(frequency.QuadPart) * 1000 +
        ticks % static_cast<std::uint64_t>(frequency.QuadPart) * 1000 /
            static_cast<std::uint64_t>(frequency.QuadPart);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
  }

  void set_video_mode(int mode) override { screen_.set_video_mode(mode); }
  void set_background(std::int32_t colour) override { screen_.set_background(colour); }
  void set_text_colour(std::int16_t colour) override { screen_.set_text_colour(colour); }
  void clear_screen(int area) override { screen_.clear_screen(area); }

  void give_back_console() { screen_.give_back(); }

 private:
  Win32Console console_;
  ConsoleScreen screen_{console_};
  WaveOutSpeaker speaker_;
  ToneRoute ports_{speaker_};
};

Win32Pc& win32_host() {
  static Win32Pc pc;
  return pc;
}

}  // namespace

// valio and the report write CR LF themselves: the runtime's text mode would
// add a CR of its own before each LF, and would take a ^Z in the answers for
// the end of input. A standard stream without a handle is opened on the null
// device, so that the report cannot take its descriptor. Ctrl-C, Ctrl-Break
// and closing the console remove an unfinished report (signal_cleanup.h).
StandardStreams prepare_standard_streams() {
  StandardStreams closed;
  const struct {
    std::FILE* stream;
    const char* mode;
    bool& was_closed;
  } streams[] = {{stdin, "rb", closed.input_was_closed},
                 {stdout, "wb", closed.output_was_closed},
                 {stderr, "wb", closed.error_was_closed}};
  for (const auto& s : streams) {
    if (::_get_osfhandle(::_fileno(s.stream)) == -1) {
      s.was_closed = true;
      std::freopen("NUL", s.mode, s.stream);
    }
    ::_setmode(::_fileno(s.stream), _O_BINARY);
  }
  DWORD mode = 0;
  closed.input_is_terminal =
      ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
  host::install_signal_cleanup();
  return closed;
}

Pc& host() {
  return win32_host();
}

// The console's own attribute again. The cursor already stands at the start
// of a fresh line: every run ends its last line.
void give_back_terminal() {
  win32_host().give_back_console();
}

}  // namespace pc
