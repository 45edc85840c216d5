#include "calc/tone.h"

#include "support/fixed_text.h"

namespace calc {
namespace {

// Channel 2, low byte then high byte, mode 3 (square wave), binary.
constexpr std::uint8_t kChannel2SquareWave = 0xB6;

// Timer-2 gate (bit 0) and speaker data (bit 1).
constexpr std::uint8_t kSpeakerOnBits = 0x03;

// now - start as 32-bit signed counts, wrapping instead of overflowing.
std::int32_t elapsed_ms(std::int32_t now, std::int32_t start) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                   static_cast<std::uint32_t>(start));
}

}  // namespace

void beep(pc::Pc& pc, std::int16_t frequency, std::int32_t duration_ms) {
  SUPPORT_CHECK(frequency != 0, "beep of 0 Hz: the timer has no divisor for it");
  const auto divisor = static_cast<std::uint16_t>(pc::kTimerInputHz / frequency);

  pc.outportb(pc::kTimerControlPort, kChannel2SquareWave);
  pc.outportb(pc::kTimerChannel2Port, static_cast<std::uint8_t>(divisor & 0xFF));
  pc.outportb(pc::kTimerChannel2Port, static_cast<std::uint8_t>(divisor >> 8));

  const std::int32_t start = pc.clock_ms();
  pc.outportb(
      pc::kSpeakerGatePort,
      static_cast<std::uint8_t>(pc.inportb(pc::kSpeakerGatePort) | kSpeakerOnBits));

  while (elapsed_ms(pc.clock_ms(), start) < duration_ms) {
  }

  pc.outportb(
      pc::kSpeakerGatePort,
      static_cast<std::uint8_t>(pc.inportb(pc::kSpeakerGatePort) & ~kSpeakerOnBits));
}

}  // namespace calc
