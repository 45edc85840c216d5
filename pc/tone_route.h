// A model of the PC speaker hardware: the interval timer's channel 2 (control
// byte at port 43h, count at port 42h) and the speaker gate (bits 0 and 1 of
// port 61h). Port traffic goes in; a tone or silence comes out to a ToneSink,
// which plays it on whatever the host has.
//
//   out 43h B6h, out 42h 97h, out 42h 0Ah   -> count 2711 loaded, square wave
//   out 61h (byte | 03h)                    -> sink.sound({2711, 440})
//   out 61h (byte & FCh)                    -> sink.silence()
//
// The speaker sounds while both gate bits are set and channel 2 holds a full
// count in a periodic mode (2, rate generator, or 3, square wave). A new control
// byte for channel 2 stops the counter until its count is written again, as on
// the chip. Counter latch and read-back commands, channels 0 and 1 and BCD
// counting are not modelled (a BCD count is taken as binary).

#ifndef PC_TONE_ROUTE_H_
#define PC_TONE_ROUTE_H_

#include <cstdint>

#include "pc/pc.h"

namespace pc {

struct Tone {
  std::uint32_t divisor;      // 1 to 65536; a count of 0 counts 65536
  std::int32_t frequency_hz;  // kTimerInputHz / divisor, truncated
  bool operator==(const Tone&) const = default;
};

// Where the modelled speaker's sound goes. sound() comes when the speaker
// starts and again when its pitch changes while sounding; silence() when it
// stops. Neither repeats the current state.
class ToneSink {
 public:
  virtual ~ToneSink() = default;
  virtual void sound(Tone tone) = 0;
  virtual void silence() = 0;
};

// 1193180 / divisor, with a divisor of 0 counting as 65536.
//   2711 -> {2711, 440}; 0 -> {65536, 18}; 1 -> {1, 1193180}
Tone tone_for_count(std::uint16_t count);

class ToneRoute {
 public:
  explicit ToneRoute(ToneSink& sink) : sink_(sink) {}

  // Port 61h reads back the last byte written to it (0 before any write);
  // every other port reads FFh.
  std::uint8_t read(std::uint16_t port) const;

  // Writes to ports other than 42h, 43h and 61h are ignored.
  void write(std::uint16_t port, std::uint8_t byte);

 private:
  enum class Access : std::uint8_t { kLow, kHigh, kLowThenHigh };

  bool should_sound() const;
  void update();

  ToneSink& sink_;
  std::uint8_t gate_byte_ = 0;
  Access access_ = Access::kLowThenHigh;
  bool periodic_ = false;
  bool loaded_ = false;       // a full count was written since the control byte
  bool expect_high_ = false;  // lobyte/hibyte access: the next byte is the high one
  std::uint8_t pending_low_ = 0;
  std::uint16_t count_ = 0;
  bool sounding_ = false;
  std::uint16_t sounding_count_ = 0;
};

}  // namespace pc

#endif  // PC_TONE_ROUTE_H_
