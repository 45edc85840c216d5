/*
 * Checks beep() at two levels. Most tests run it on a FakePc that records port accesses and clock
 * readings, and compare the record with the expected traffic: timer programming, gate handling,
 * wait and divisor bytes. One test sends the same port traffic through a pc::ToneRoute instead and
 * checks the tones that come out, with their times. Several checks index into the call log by
 * position, so they depend on beep() keeping its order of port accesses and clock readings.
 */
#include "calc/tone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "pc/tone_route.h"
#include "testing/fake_pc.h"

namespace calc {
namespace {

using test_support::FakePc;
using test_support::FakePcCall;

TEST(Beep, ProgramsTheTimerThenHoldsTheGateOpenForTheDuration) {
  FakePc pc({.clock_start_ms = 0, .clock_step_ms = 10, .speaker_gate_byte = 0x00});
  beep(pc, 440, 100);

  // The divisor is complete before the gate opens, and the start reading comes before the gate is
  // touched.
  std::vector<FakePcCall> expected = {
      FakePcCall::out(0x43, 0xB6),
      FakePcCall::out(0x42, 0x97),  // 2711 = 0A97h, low byte first
      FakePcCall::out(0x42, 0x0A),
      FakePcCall::clock(0),
      FakePcCall::in(0x61, 0x00),
      FakePcCall::out(0x61, 0x03),
  };
  for (std::int32_t ms = 10; ms <= 100; ms += 10)
    expected.push_back(FakePcCall::clock(ms));
  // Closing reads the port again instead of reusing the byte read at opening.
  expected.push_back(FakePcCall::in(0x61, 0x03));
  expected.push_back(FakePcCall::out(0x61, 0x00));

  EXPECT_EQ(pc.calls(), expected);
}

TEST(Beep, ChangesOnlyTheGateBitsOfPort61h) {
  struct Case {
    std::uint8_t before, on, off;
  };
  // The last two rows start with one gate bit already set: both bits still end clear, so FDh
  // becomes FCh and is not restored.
  for (const Case c : {Case{0x00, 0x03, 0x00}, Case{0xB0, 0xB3, 0xB0},
                       Case{0xFD, 0xFF, 0xFC}, Case{0x02, 0x03, 0x00}}) {
    // int{} makes the byte print as a number; a uint8_t would stream as a character.
    SCOPED_TRACE(testing::Message() << "port 61h before: " << int{c.before});
    FakePc pc({.speaker_gate_byte = c.before});
    beep(pc, 440, 100);

    std::vector<FakePcCall> gate_writes;
    for (const FakePcCall& call : pc.port_calls()) {
      if (call.kind == FakePcCall::Kind::kOut && call.port == 0x61)
        gate_writes.push_back(call);
    }
    EXPECT_EQ(gate_writes,
              (std::vector{FakePcCall::out(0x61, c.on), FakePcCall::out(0x61, c.off)}));
    EXPECT_EQ(pc.speaker_gate_byte(), c.off);
  }
}

// The gate closes at the first clock reading at least `duration` past the
// start reading, and nothing but clock readings happens while it is open.
TEST(Beep, HoldsUntilTheFirstReadingAtLeastTheDurationPastTheStart) {
  struct Case {
    std::int32_t start, step, duration;
    int polls;  // clock readings while the gate is open
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  for (const Case c : {
           Case{0, 10, 100, 10},
           Case{0, 30, 100, 4},     // 30 60 90 120: past the duration, not at it
           Case{1000, 55, 100, 2},  // elapsed 55, 110
           Case{0, 1, 1, 1},
           Case{0, 10, 0, 1},  // still one reading before the gate closes
           Case{0, 10, -50, 1},
           Case{kMax - 15, 10, 100, 10},  // the clock wraps during the tone
           Case{-40, 10, 100, 10},
       }) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << ", step " << c.step
                                    << ", duration " << c.duration);
    FakePc pc({.clock_start_ms = c.start, .clock_step_ms = c.step});
    beep(pc, 440, c.duration);

    const std::vector<FakePcCall>& calls = pc.calls();
    // Three timer writes, the start reading, a read and a write to open the gate, the polls, then
    // a read and a write to close it. It is an ASSERT because the indexing below relies on the
    // size.
    ASSERT_EQ(calls.size(), 3u + 1u + 2u + static_cast<std::size_t>(c.polls) + 2u);
    EXPECT_EQ(calls[3], FakePcCall::clock(c.start));
    EXPECT_EQ(calls[5], FakePcCall::out(0x61, 0x03));
    for (int i = 1; i <= c.polls; ++i) {
      // Added as unsigned because signed overflow is undefined. From kMax - 15 in steps of 10, the
      // second poll is kMax + 5, which becomes -2147483644.
      const auto reading = static_cast<std::int32_t>(
          static_cast<std::uint32_t>(c.start) + static_cast<std::uint32_t>(i * c.step));
      EXPECT_EQ(calls[5 + static_cast<std::size_t>(i)], FakePcCall::clock(reading));
    }
    EXPECT_EQ(calls.back(), FakePcCall::out(0x61, 0x00));
  }
}

TEST(Beep, SendsTheLow16BitsOfTheDivisorLowByteFirst) {
  struct Case {
    std::int16_t frequency;
    std::uint8_t low, high;
  };
  // For -440 the low 16 bits of -2711 are 65536 - 2711 = 62825 = F569h.
  for (const Case c : {
           Case{440, 0x97, 0x0A},    // 2711
           Case{1000, 0xA9, 0x04},   // 1193
           Case{20000, 0x3B, 0x00},  // 59
           Case{19, 0x4E, 0xF5},     // 62798, the lowest that fits
           Case{18, 0xEF, 0x02},     // 66287 wraps to 751
           Case{1, 0xDC, 0x34},      // 1193180 = 1234DCh
           Case{-440, 0x69, 0xF5},   // -2711 truncated toward zero
       }) {
    SCOPED_TRACE(testing::Message() << "frequency " << c.frequency);
    FakePc pc;
    beep(pc, c.frequency, 10);
    const std::vector<FakePcCall> ports = pc.port_calls();
    ASSERT_GE(ports.size(), 3u);
    // ports[0] is the command write to 43h, so the divisor bytes follow at 1 and 2.
    EXPECT_EQ(ports[1], FakePcCall::out(0x42, c.low));
    EXPECT_EQ(ports[2], FakePcCall::out(0x42, c.high));
  }
}

// The same port traffic fed to the speaker model: the tone that would be heard.
class ModelledSpeakerPc final : public pc::Pc, public pc::ToneSink {
 public:
  struct Heard {
    std::int32_t at_ms;
    std::int32_t frequency_hz;  // 0: silence
    bool operator==(const Heard&) const = default;
  };

  std::uint8_t inportb(std::uint16_t port) override { return route_.read(port); }
  void outportb(std::uint16_t port, std::uint8_t byte) override {
    route_.write(port, byte);
  }
  // Each reading moves the clock on, so the busy wait can end; the first one returns 10, not 0.
  std::int32_t clock_ms() override { return now_ += 10; }
  void set_video_mode(int) override {}
  void set_background(std::int32_t) override {}
  void set_text_colour(std::int16_t) override {}
  void clear_screen(int) override {}

  // Events are stamped with the last reading handed out, without advancing the clock.
  void sound(pc::Tone tone) override { heard.push_back({now_, tone.frequency_hz}); }
  void silence() override { heard.push_back({now_, 0}); }

  std::vector<Heard> heard;

 private:
  std::int32_t now_ = 0;
  pc::ToneRoute route_{*this};
};

TEST(Beep, SoundsTheToneForTheDurationAndEndsSilent) {
  ModelledSpeakerPc pc;
  beep(pc, 440, 100);
  using Heard = ModelledSpeakerPc::Heard;
  // The start reading is 10 and the polls run 20, 30 and so on to 110, the first that is 100 ms
  // past it.
  EXPECT_EQ(pc.heard, (std::vector<Heard>{{10, 440}, {110, 0}}));
}

TEST(BeepDeathTest, AFrequencyOf0AbortsInADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is compiled out of an optimised build";
#else
  FakePc pc({.clock_start_ms = 0, .clock_step_ms = 10, .speaker_gate_byte = 0x00});
  // The statement runs in a child process, whose error output must match the message.
  EXPECT_DEATH(beep(pc, 0, 100), "check failed: beep of 0 Hz");
#endif
}

}  // namespace
}  // namespace calc
