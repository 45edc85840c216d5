// A Pc for tests: records every port access, clock reading and screen call in
// order. The clock is scripted: each clock_ms() returns the current time and
// then moves it on by a fixed step (wrapping as a 32-bit count). Port 61h keeps
// the last byte written; every other port reads FFh.
//
//   FakePc pc({.clock_start_ms = 0, .clock_step_ms = 10, .speaker_gate_byte = 0x30});
//   pc.clock_ms() -> 0, then 10, 20, ...
//   pc.calls()    -> {FakePcCall::clock(0), FakePcCall::clock(10), ...}

#ifndef TESTING_FAKE_PC_H_
#define TESTING_FAKE_PC_H_

#include <cstdint>
#include <ostream>
#include <vector>

#include "pc/pc.h"

namespace test_support {

struct FakePcCall {
  enum class Kind {
    kOut,
    kIn,
    kClock,
    kVideoMode,
    kBackground,
    kTextColour,
    kClearScreen
  };

  Kind kind;
  std::uint16_t port = 0;  // kOut and kIn only
  std::int32_t value = 0;  // the byte written or read, the clock reading, or the argument

  static FakePcCall out(std::uint16_t port, std::uint8_t byte) {
    return {Kind::kOut, port, byte};
  }
  static FakePcCall in(std::uint16_t port, std::uint8_t byte) {
    return {Kind::kIn, port, byte};
  }
  static FakePcCall clock(std::int32_t ms) { return {Kind::kClock, 0, ms}; }
  static FakePcCall video_mode(int mode) { return {Kind::kVideoMode, 0, mode}; }
  static FakePcCall background(std::int32_t colour) {
    return {Kind::kBackground, 0, colour};
  }
  static FakePcCall text_colour(std::int16_t colour) {
    return {Kind::kTextColour, 0, colour};
  }
  static FakePcCall clear_screen(int area) { return {Kind::kClearScreen, 0, area}; }

  bool is_port() const { return kind == Kind::kOut || kind == Kind::kIn; }
  bool is_screen() const { return !is_port() && kind != Kind::kClock; }

  bool operator==(const FakePcCall&) const = default;

  friend std::ostream& operator<<(std::ostream& os, const FakePcCall& call) {
    switch (call.kind) {
      case Kind::kOut:
        return os << "out(" << std::hex << call.port << "h, " << call.value << "h)"
                  << std::dec;
      case Kind::kIn:
        return os << "in(" << std::hex << call.port << "h) = " << call.value << "h"
                  << std::dec;
      case Kind::kClock:
        return os << "clock = " << call.value;
      case Kind::kVideoMode:
        return os << "video_mode(" << call.value << ")";
      case Kind::kBackground:
        return os << "background(" << call.value << ")";
      case Kind::kTextColour:
        return os << "text_colour(" << call.value << ")";
      case Kind::kClearScreen:
        return os << "clear_screen(" << call.value << ")";
    }
    return os;
  }
};

struct FakePcSetup {
  std::int32_t clock_start_ms = 0;
  std::int32_t clock_step_ms = 10;
  std::uint8_t speaker_gate_byte = 0;
};

class FakePc final : public pc::Pc {
 public:
  explicit FakePc(FakePcSetup setup = {})
      : now_(static_cast<std::uint32_t>(setup.clock_start_ms)),
        step_(static_cast<std::uint32_t>(setup.clock_step_ms)),
        speaker_gate_byte_(setup.speaker_gate_byte) {}

  std::uint8_t inportb(std::uint16_t port) override {
    const std::uint8_t byte =
        port == pc::kSpeakerGatePort ? speaker_gate_byte_ : std::uint8_t{0xFF};
    calls_.push_back(FakePcCall::in(port, byte));
    return byte;
  }

  void outportb(std::uint16_t port, std::uint8_t byte) override {
    if (port == pc::kSpeakerGatePort) speaker_gate_byte_ = byte;
    calls_.push_back(FakePcCall::out(port, byte));
  }

  std::int32_t clock_ms() override {
    const auto reading = static_cast<std::int32_t>(now_);
    now_ += step_;
    calls_.push_back(FakePcCall::clock(reading));
    return reading;
  }

  void set_video_mode(int mode) override {
    calls_.push_back(FakePcCall::video_mode(mode));
  }
  void set_background(std::int32_t colour) override {
    calls_.push_back(FakePcCall::background(colour));
  }
  void set_text_colour(std::int16_t colour) override {
    calls_.push_back(FakePcCall::text_colour(colour));
  }
  void clear_screen(int area) override {
    calls_.push_back(FakePcCall::clear_screen(area));
  }

  const std::vector<FakePcCall>& calls() const { return calls_; }

  // Only the port accesses, or only the screen calls, in order.
  std::vector<FakePcCall> port_calls() const { return select(&FakePcCall::is_port); }
  std::vector<FakePcCall> screen_calls() const { return select(&FakePcCall::is_screen); }

  std::uint8_t speaker_gate_byte() const { return speaker_gate_byte_; }

 private:
  std::vector<FakePcCall> select(bool (FakePcCall::*keep)() const) const {
    std::vector<FakePcCall> kept;
    for (const FakePcCall& call : calls_) {
      if ((call.*keep)()) kept.push_back(call);
    }
    return kept;
  }

  std::uint32_t now_;
  std::uint32_t step_;
  std::uint8_t speaker_gate_byte_;
  std::vector<FakePcCall> calls_;
};

}  // namespace test_support

#endif  // TESTING_FAKE_PC_H_
