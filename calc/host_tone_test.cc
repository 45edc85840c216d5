// The tone of the run as the host plays it: beep over the PC stand-in, on each
// route the host may offer, in the order the stand-in tries them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/tone.h"
#include "pc/host_pc.h"
#include "testing/fake_host_devices.h"

namespace calc {
namespace {

using test_support::FakeHostDevices;
using test_support::FakeHostSetup;

using Log = std::vector<std::string>;

// Each case compares the complete call log, so a route tried too early, or one tried after a
// match, fails as surely as a wrong tone. The same 440 beep is logged as 2711 on a console and as
// 440 on the speaker device.
TEST(HostTone, BeepTakesTheFirstRouteTheHostOffersAndHasStoppedWhenItReturns) {
  // The log's opening when there is a terminal but no virtual console: the terminal is asked
  // first, then standard input, then standard output.
  const Log probe_all_consoles = {"open terminal -> 10", "console? 10 -> no",
                                  "console? 0 -> no", "console? 1 -> no"};
  // Takes the log by value, so the shared opening stays unchanged for the next case.
  auto then = [](Log log, const Log& more) {
    log.insert(log.end(), more.begin(), more.end());
    return log;
  };
  struct Case {
    const char* name;
    FakeHostSetup host;
    Log calls;
  };
  // "close 10" appears where a terminal was opened but another route plays the tone; the bell case
  // has none, as it writes to that terminal.
  for (const Case& c : {
           Case{"the terminal is a virtual console, and there is a speaker device",
                {.terminal_is_console = true, .speaker_device_writable = true},
                {"open terminal -> 10", "console? 10 -> yes", "console 10 tone 2711",
                 "console 10 tone 0"}},
           Case{"standard input is a virtual console",
                {.stdin_is_console = true, .speaker_device_writable = true},
                {"open terminal -> 10", "console? 10 -> no", "console? 0 -> yes",
                 "close 10", "console 0 tone 2711", "console 0 tone 0"}},
           Case{"standard output is a virtual console, and there is no terminal",
                {.has_terminal = false, .stdout_is_console = true},
                {"open terminal -> none", "console? 0 -> no", "console? 1 -> yes",
                 "console 1 tone 2711", "console 1 tone 0"}},
           Case{"no console, a writable speaker device",
                {.speaker_device_writable = true},
                then(probe_all_consoles, {"open speaker -> 20", "close 10",
                                          "speaker 20 tone 440", "speaker 20 tone 0"})},
           Case{"no console, no writable speaker device: the terminal bell",
                {},
                then(probe_all_consoles, {"open speaker -> none", "write 10 \a"})},
           Case{"nothing at all",
                {.has_terminal = false},
                {"open terminal -> none", "console? 0 -> no", "console? 1 -> no",
                 "open speaker -> none"}},
       }) {
    SCOPED_TRACE(c.name);
    // Fresh devices for each case keep the logs apart. They are declared before the HostPc built
    // on them, and so outlive it.
    FakeHostDevices devices(c.host);
    pc::HostPc pc(devices);
    beep(pc, 440, 100);
    // Read while pc still exists, so the closing "tone 0" must come from beep itself and not from
    // pc's destruction.
    EXPECT_EQ(devices.calls(), c.calls);
    EXPECT_FALSE(devices.sounding());
  }
}

}  // namespace
}  // namespace calc
