/*
 * Drives a ToneRoute with port writes and compares the calls that reach its sink, in order, with
 * an expected list. RecordingSink stores tones and silences as Heard values in one vector, so a
 * repeated or missing call fails a test as surely as a wrong pitch. The fixture gives each test a
 * fresh route with the gate closed and no count loaded.
 */
#include "pc/tone_route.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pc {
namespace {

// What the sink heard: a tone, or silence (divisor 0).
struct Heard {
  Tone tone;
  bool operator==(const Heard&) const = default;
};
// No real tone can equal this, as tone_for_count() gives divisors from 1 up.
constexpr Heard kSilence{{0, 0}};
Heard sounded(std::uint32_t divisor, std::int32_t hz) {
  return {{divisor, hz}};
}

class RecordingSink final : public ToneSink {
 public:
  void sound(Tone tone) override { heard.push_back({tone}); }
  void silence() override { heard.push_back(kSilence); }
  std::vector<Heard> heard;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the vectors of a failed
// comparison.
void PrintTo(const Heard& h, std::ostream* os) {
  *os << "{" << h.tone.divisor << ", " << h.tone.frequency_hz << " Hz}";
}

class ToneRouteTest : public testing::Test {
 protected:
  // Channel 2, lobyte/hibyte, square wave, then the count.
  void load_square_wave(std::uint16_t count) {
    // B6h is 10 11 011 0: channel 2, low then high byte, mode 3. It has to come first, since a
    // control byte discards the loaded count.
    route.write(0x43, 0xB6);
    route.write(0x42, static_cast<std::uint8_t>(count & 0xFF));
    route.write(0x42, static_cast<std::uint8_t>(count >> 8));
  }

  // Declared before `route`, which keeps a reference to it, so it is built first and destroyed
  // last.
  RecordingSink sink;
  ToneRoute route{sink};
};

TEST_F(ToneRouteTest, GateOnAtADivisorSoundsItsFrequencyAndGateOffSilences) {
  load_square_wave(2711);
  EXPECT_TRUE(sink.heard.empty());
  route.write(0x61, 0x03);
  EXPECT_EQ(sink.heard, std::vector{sounded(2711, 440)});
  route.write(0x61, 0x00);
  EXPECT_EQ(sink.heard, (std::vector{sounded(2711, 440), kSilence}));
}

TEST(ToneForCount, IsTheTimerClockOverTheDivisor) {
  struct Case {
    std::uint16_t count;
    Tone tone;
  };
  for (const Case c :
       {Case{2711, {2711, 440}}, Case{1193, {1193, 1000}}, Case{59, {59, 20223}},
        Case{1, {1, 1193180}}, Case{0, {65536, 18}}, Case{0xFFFF, {65535, 18}}}) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(tone_for_count(c.count), c.tone);
  }
}

TEST_F(ToneRouteTest, SoundsOnlyWithBothGateBitsSet) {
  load_square_wave(2711);
  route.write(0x61, 0x01);  // timer gate only
  route.write(0x61, 0x02);  // speaker data only
  route.write(0x61, 0xF0);
  EXPECT_TRUE(sink.heard.empty());
  route.write(0x61, 0xF3);
  route.write(0x61, 0x33);  // other bits change, the gate stays open: nothing new
  EXPECT_EQ(sink.heard, std::vector{sounded(2711, 440)});
  route.write(0x61, 0x31);
  EXPECT_EQ(sink.heard, (std::vector{sounded(2711, 440), kSilence}));
}

TEST_F(ToneRouteTest, NeedsAFullCountInAPeriodicMode) {
  // Here the gate opens before the count is loaded, so the high byte is what starts the tone.
  route.write(0x61, 0x03);
  route.write(0x43, 0xB6);
  route.write(0x42, 0x97);
  EXPECT_TRUE(sink.heard.empty()) << "low byte alone";
  route.write(0x42, 0x0A);
  EXPECT_EQ(sink.heard, std::vector{sounded(2711, 440)});

  RecordingSink one_shot_sink;
  // A second route is needed because the fixture's is already sounding.
  ToneRoute one_shot{one_shot_sink};
  one_shot.write(0x43, 0xB0);  // mode 0: a single edge, no tone
  one_shot.write(0x42, 0x97);
  one_shot.write(0x42, 0x0A);
  one_shot.write(0x61, 0x03);
  EXPECT_TRUE(one_shot_sink.heard.empty());
}

TEST_F(ToneRouteTest, ReprogrammingWhileSoundingStopsThenSoundsTheNewPitch) {
  load_square_wave(2711);
  route.write(0x61, 0x03);
  // The control byte brings the silence, the low byte A9h nothing, and the high byte 04h the new
  // tone.
  load_square_wave(1193);
  EXPECT_EQ(sink.heard, (std::vector{sounded(2711, 440), kSilence, sounded(1193, 1000)}));
}

TEST_F(ToneRouteTest, SingleByteAccessModesLoadOneHalfOfTheCount) {
  route.write(0x61, 0x03);
  // 96h selects access 1, so A9h alone makes a count of 169: 1193180 / 169 is 7060. A6h selects
  // access 2, so 04h makes 1024, which gives 1165.
  route.write(0x43, 0x96);  // low byte only, square wave
  route.write(0x42, 0xA9);
  route.write(0x43, 0xA6);  // high byte only
  route.write(0x42, 0x04);
  EXPECT_EQ(sink.heard,
            (std::vector{sounded(0xA9, 7060), kSilence, sounded(0x0400, 1165)}));
}

TEST_F(ToneRouteTest, OtherChannelsAndLatchCommandsLeaveChannel2Alone) {
  load_square_wave(2711);
  route.write(0x61, 0x03);
  route.write(0x43, 0x36);  // channel 0
  route.write(0x43, 0x76);  // channel 1
  // 80h names channel 2, but its access bits are 0, so the loaded count survives.
  route.write(0x43, 0x80);  // latch channel 2
  route.write(0x40, 0x12);
  route.write(0x42, 0x55);  // first byte of a new count: the old one plays on
  EXPECT_EQ(sink.heard, std::vector{sounded(2711, 440)});
}

TEST_F(ToneRouteTest, Port61hReadsBackTheLastByteWritten) {
  EXPECT_EQ(route.read(0x61), 0x00);
  route.write(0x61, 0xB3);
  EXPECT_EQ(route.read(0x61), 0xB3);
  EXPECT_EQ(route.read(0x42), 0xFF);
  EXPECT_EQ(route.read(0x43), 0xFF);
}

}  // namespace
}  // namespace pc
