/*
 * A fake device writes down the calls it receives, and the tests compare that log with the exact
 * sequence expected. This checks order and absence as well as content: a question asked twice or a
 * restore too many makes the logs differ. The attribute packing is tested on its own, without a
 * device.
 */
#include "pc/console_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace pc {
namespace {

// Logs every call, as text; answers as scripted.
class FakeConsole final : public ConsoleDevice {
 public:
  FakeConsole(bool console, std::optional<std::uint16_t> attribute)
      : console_(console), attribute_(attribute) {}

  bool is_console() override {
    log_.push_back(console_ ? "console? yes" : "console? no");
    return console_;
  }
  std::optional<std::uint16_t> attribute() override {
    log_.push_back("attribute?");
    return attribute_;
  }
  void set_size(int columns, int rows) override {
    log_.push_back("size " + std::to_string(columns) + "x" + std::to_string(rows));
  }
  void clear(std::uint16_t attribute) override {
    log_.push_back("clear " + hex(attribute));
  }
  void set_attribute(std::uint16_t attribute) override {
    log_.push_back("attribute " + hex(attribute));
  }
  void restore(std::uint16_t attribute) override {
    log_.push_back("restore " + hex(attribute));
  }

  const std::vector<std::string>& log() const { return log_; }

 private:
  // At least two digits, so 0x07 logs as "07"; the four digits a 16-bit value can need also fit
  // the buffer.
  static std::string hex(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
  }

  bool console_;
  std::optional<std::uint16_t> attribute_;
  std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

// {10, 30} packs as 10 & 7 = 2 above 30 & 15 = 14, hence 0x2E. {-1, -1} has every bit set, so the
// masks leave 7 and 15, hence 0x7F.
TEST(ConsoleAttribute, TakesTheTextColourLowAndTheBackgroundHighWithoutBlink) {
  const struct {
    ScreenColours colours;
    std::uint16_t attribute;
  } cases[] = {
      {{2, 14}, 0x2E},  // the program's yellow on green
      {{0, 7}, 0x07},   // the power-on light grey on black
      {{1, 15}, 0x1F},  {{7, 0}, 0x70},
      {{10, 30}, 0x2E},  // bright backgrounds and blink are not console colours
      {{-1, -1}, 0x7F},  // only the low bits count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colours.background << " " << c.colours.text);
    EXPECT_EQ(console_attribute(c.colours), c.attribute);
  }
}

// Of these four calls only the first and the last can reach the device. Colours 2 and 14 are why
// the logs below say "clear 2E".
void set_up(ConsoleScreen& screen, int mode) {
  screen.set_video_mode(mode);
  screen.set_background(2);
  screen.set_text_colour(14);
  screen.clear_screen(0);
}

TEST(ConsoleScreen, SizesClearsAndGivesTheAttributeBack) {
  struct Case {
    const char* name;
    int mode;
    std::optional<std::uint16_t> attribute;
    Log calls;
  };
  // Mode 19 has no text columns, so set_video_mode returns before asking anything; in that case
  // the two questions come from the clear. In the others they come from the mode call and are not
  // repeated.
  for (const Case& c : {
           Case{"mode 3",
                3,
                0x07,
                {"console? yes", "attribute?", "size 80x25", "clear 2E", "restore 07"}},
           Case{"mode 1: 40 columns",
                1,
                0x1F,
                {"console? yes", "attribute?", "size 40x25", "clear 2E", "restore 1F"}},
           Case{"mode 19: no text screen, no size",
                19,
                0x07,
                {"console? yes", "attribute?", "clear 2E", "restore 07"}},
           Case{"an attribute that cannot be read is not given back",
                3,
                std::nullopt,
                {"console? yes", "attribute?", "size 80x25", "clear 2E"}},
       }) {
    SCOPED_TRACE(c.name);
    FakeConsole console(true, c.attribute);
    {
      // The inner block ends the screen's life before the log is read, so that the destructor's
      // restore is in it. The console stands outside because the screen holds a reference to it.
      ConsoleScreen screen(console);
      set_up(screen, c.mode);
      screen.clear_screen(1);  // not a known area: nothing
    }
    EXPECT_EQ(console.log(), c.calls);
  }
}

TEST(ConsoleScreen, GivesTheAttributeBackOnceWhenAskedBeforeTheEnd) {
  FakeConsole console(true, 0x07);
  {
    ConsoleScreen screen(console);
    set_up(screen, 3);
    screen.give_back();
    // The first call has already reset changed_, so neither this one nor the destructor adds a
    // second "restore 07".
    screen.give_back();
  }
  // The parentheses keep the preprocessor from taking the commas in the braces as further macro
  // arguments.
  EXPECT_EQ(console.log(),
            (Log{"console? yes", "attribute?", "size 80x25", "clear 2E", "restore 07"}));
}

// A "no" is remembered just as a "yes" is: one mode call and two clears ask a single time. The
// attribute is not even read.
TEST(ConsoleScreen, ARedirectedStdoutIsAskedOnceAndNeverTouched) {
  FakeConsole console(false, 0x07);
  {
    ConsoleScreen screen(console);
    set_up(screen, 3);
    screen.clear_screen(0);
  }
  EXPECT_EQ(console.log(), Log{"console? no"});
}

// The mode call has noted the attribute, but without a clear nothing was changed, so no restore
// follows.
TEST(ConsoleScreen, AnUnclearedConsoleKeepsItsAttribute) {
  FakeConsole console(true, 0x07);
  {
    ConsoleScreen screen(console);
    screen.set_video_mode(3);
  }
  EXPECT_EQ(console.log(), (Log{"console? yes", "attribute?", "size 80x25"}));
}

}  // namespace
}  // namespace pc
