/*
 * Keeps the state of timer channel 2 and of the speaker gate, and reports changes in what is
 * heard. write() decodes a byte into that state, then update() compares should_sound() with what
 * the sink was last told and calls it on a difference. Writes that leave the audible state alone
 * return early or end in an update() that finds nothing new.
 */
#include "pc/tone_route.h"

#include "pc/pc.h"

namespace pc {

Tone tone_for_count(std::uint16_t count) {
  const std::uint32_t divisor = count == 0 ? 65536u : count;
  return Tone{divisor, static_cast<std::int32_t>(kTimerInputHz / divisor)};
}

std::uint8_t ToneRoute::read(std::uint16_t port) const {
  return port == kSpeakerGatePort ? gate_byte_ : std::uint8_t{0xFF};
}

void ToneRoute::write(std::uint16_t port, std::uint8_t byte) {
  switch (port) {
    case kTimerControlPort: {
      if ((byte >> 6) != 2) return;  // another channel, or the read-back command
      const unsigned access = (byte >> 4) & 3u;
      if (access == 0) return;  // counter latch: the count goes on as it was
      access_ = access == 1   ? Access::kLow
                : access == 2 ? Access::kHigh
                              : Access::kLowThenHigh;
      periodic_ = (byte & 0x04) != 0;  // modes 2, 3 and their aliases 6, 7
      // Clearing loaded_ lets update() silence a sounding tone; clearing expect_high_ drops a
      // half-written count, so the next byte is a low one again.
      loaded_ = false;
      expect_high_ = false;
      break;
    }
    case kTimerChannel2Port:
      switch (access_) {
        case Access::kLow:
          count_ = byte;
          loaded_ = true;
          break;
        case Access::kHigh:
          // The low half becomes zero: 04h gives 1024.
          count_ = static_cast<std::uint16_t>(byte << 8);
          loaded_ = true;
          break;
        case Access::kLowThenHigh:
          if (!expect_high_) {
            pending_low_ = byte;
            expect_high_ = true;
            return;  // the count in use holds until the high byte completes the new one
          }
          count_ = static_cast<std::uint16_t>(pending_low_ | (byte << 8));
          loaded_ = true;
          expect_high_ = false;
          break;
      }
      break;
    case kSpeakerGatePort:
      gate_byte_ = byte;
      break;
    default:
      return;
  }
  update();
}

bool ToneRoute::should_sound() const {
  return (gate_byte_ & 0x03) == 0x03 && periodic_ && loaded_;
}

void ToneRoute::update() {
  if (should_sound()) {
    // Loading the same count or changing other bits of port 61h must not restart the tone.
    if (!sounding_ || sounding_count_ != count_) {
      sounding_ = true;
      sounding_count_ = count_;
      sink_.sound(tone_for_count(count_));
    }
  } else if (sounding_) {
    sounding_ = false;
    sink_.silence();
  }
}

}  // namespace pc
