/*
 * Drives HostSpeaker over fake devices that log each call as a line of text and track open
 * descriptors and a sounding tone. A test describes the host with FakeHostSetup, which decides the
 * route taken at the first sound(), then compares the logged calls with the expected ones.
 * take_log() also empties the log, so a later comparison sees just the calls made since.
 */
#include "pc/host_speaker.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testing/fake_host_devices.h"

namespace pc {
namespace {

using test_support::FakeHostDevices;
using test_support::FakeHostSetup;

using Log = std::vector<std::string>;

// The divisor of the PC timer's 1193182 Hz, then the frequency: 1193182 / 2711 is about 440.
// Console log lines show the first number, speaker device lines the second.
constexpr Tone k440Hz{2711, 440};
constexpr Tone k1000Hz{1193, 1000};

TEST(HostSpeaker, ChoosesItsRouteAtTheFirstToneAndKeepsIt) {
  FakeHostDevices devices({.terminal_is_console = true});
  HostSpeaker speaker(devices);
  EXPECT_TRUE(devices.calls().empty()) << "nothing is opened before a tone";

  speaker.sound(k440Hz);
  speaker.silence();
  EXPECT_EQ(devices.take_log(), (Log{"open terminal -> 10", "console? 10 -> yes",
                                     "console 10 tone 2711", "console 10 tone 0"}));
  speaker.sound(k1000Hz);
  speaker.silence();
  EXPECT_EQ(devices.take_log(), (Log{"console 10 tone 1193", "console 10 tone 0"}));
}

TEST(HostSpeaker, FollowsAChangeOfPitchWhileSounding) {
  struct Case {
    FakeHostSetup host;
    Log while_sounding;  // after the route is chosen
  };
  for (const Case& c : {
           Case{{.terminal_is_console = true},
                {"console 10 tone 2711", "console 10 tone 1193", "console 10 tone 0"}},
           Case{{.speaker_device_writable = true},
                {"speaker 20 tone 440", "speaker 20 tone 1000", "speaker 20 tone 0"}},
           Case{{}, {"write 10 \a"}},  // one bell: it cannot change its pitch
       }) {
    FakeHostDevices devices(c.host);
    HostSpeaker speaker(devices);
    speaker.sound(k440Hz);
    // The log now holds the route's probes and one tone call, so size minus one is the index of
    // that first tone: on the console, two probes and a tone give 2.
    const std::size_t probes = devices.calls().size() - 1;
    speaker.sound(k1000Hz);
    speaker.silence();
    const Log log = devices.take_log();
    EXPECT_EQ(Log(log.begin() + static_cast<std::ptrdiff_t>(probes), log.end()),
              c.while_sounding);
    EXPECT_FALSE(devices.sounding());
  }
}

TEST(HostSpeaker, BellRingsOncePerTone) {
  FakeHostDevices devices;
  HostSpeaker speaker(devices);
  // The silence() between the tones is what allows the second bell; two sounds without it ring
  // once, as the test above expects.
  for (int tone = 0; tone < 2; ++tone) {
    speaker.sound(k440Hz);
    speaker.silence();
  }
  EXPECT_EQ(
      devices.take_log(),
      (Log{"open terminal -> 10", "console? 10 -> no", "console? 0 -> no",
           "console? 1 -> no", "open speaker -> none", "write 10 \a", "write 10 \a"}));
}

TEST(HostSpeaker, ClosesWhatItOpenedAndSilencesATone) {
  struct Case {
    const char* name;
    FakeHostSetup host;
    const char* first_tone;  // the route's call that sounds it
    // Standard input is not the speaker's own, so it is not counted. The speaker device case
    // expects only 20: the terminal must be closed again once it is not the route.
    std::set<int> open_while_in_use;
  };
  for (const Case& c : {
           Case{"console on the terminal",
                {.terminal_is_console = true},
                "console 10 tone 2711",
                {10}},
           Case{"console on standard input",
                {.stdin_is_console = true},
                "console 0 tone 2711",
                {}},
           Case{"speaker device",
                {.speaker_device_writable = true},
                "speaker 20 tone 440",
                {20}},
           Case{"bell", {}, "write 10 \a", {10}},
           Case{"nothing", {.has_terminal = false}, nullptr, {}},
       }) {
    SCOPED_TRACE(c.name);
    FakeHostDevices devices(c.host);
    {
      HostSpeaker speaker(devices);
      speaker.sound(k440Hz);  // and destroyed while sounding
      const Log log = devices.take_log();
      // The silent route makes no tone call, so the last entry, if there is one, must be an
      // attempt to open.
      if (c.first_tone == nullptr) {
        EXPECT_TRUE(log.empty() || log.back().rfind("open", 0) == 0) << log.back();
      } else {
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), c.first_tone);
      }
      EXPECT_EQ(devices.open_fds(), c.open_while_in_use);
    }
    EXPECT_FALSE(devices.sounding());
    EXPECT_TRUE(devices.open_fds().empty());
  }
}

}  // namespace
}  // namespace pc
