#include "setup/indexing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace setup {
namespace {

Decimal angle(const char* text) {
  return Decimal::parse(text).value_or(Decimal{});
}

TEST(IndexingTest, HandwheelTurnsAndTheRestOnTheDial) {
  const struct {
    const char* move;
    std::uint32_t ratio;
    bool backwards;
    const char* turns;
    const char* rest;
  } kCases[] = {
      {"45.0000", 40, false, "5", "0 deg 00' 00.0\""},
      {"51.4286", 40, false, "5", "6 deg 25' 43.0\""},
      {"72.0000", 90, false, "18", "0 deg 00' 00.0\""},
      {"72.0000", 72, false, "14", "2 deg 00' 00.0\""},
      {"0.0001", 40, false, "0", "0 deg 00' 00.4\""},  // 0.36"
      {"-10.0000", 40, true, "1", "1 deg 00' 00.0\""},
      {"359.9999", 1, false, "0", "359 deg 59' 59.6\""},
      {"0.0000", 40, false, "0", "0 deg 00' 00.0\""},
      // 360/7 deg a turn, 51 deg 25' 42.857...".
      {"51.4286", 7, false, "1", "0 deg 00' 00.1\""},
      {"51.4285", 7, false, "0", "51 deg 25' 42.6\""},
      // 0.011" short of three turns of 360/67 deg: shown as three.
      {"16.1194", 67, false, "3", "0 deg 00' 00.0\""},
      {"16.1193", 67, false, "2", "5 deg 22' 22.9\""},
      {"1000000000000000000000.0000", 40, false, "111111111111111111111",
       "1 deg 00' 00.0\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.move) + " at " + std::to_string(c.ratio));
    const HandwheelMove move = handwheel_move(angle(c.move), c.ratio);
    EXPECT_EQ(move.backwards, c.backwards);
    EXPECT_EQ(move.shown_turns.digits(), c.turns);
    EXPECT_EQ(dial_text(move.shown_rest), c.rest);
  }
  EXPECT_EQ(dial_text(handwheel_turn(40)), "9 deg 00' 00.0\"");
  EXPECT_EQ(dial_text(handwheel_turn(7)), "51 deg 25' 42.9\"");
  EXPECT_EQ(dial_text(handwheel_turn(1)), "360 deg 00' 00.0\"");
}

TEST(IndexingTest, WholeTurnsAndTheRestAddUpToEveryMove) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const auto ratio = static_cast<std::uint32_t>(1 + random() % kHighestRatio);
    std::string text = random() % 4 == 0 ? "-" : "";
    text +=
        std::to_string(random() % 100000) + "." + std::to_string(1000 + random() % 9000);
    if (i % 10 == 0)
      text = std::string(static_cast<std::size_t>(1 + random() % 300), '7') + ".0123";
    const Decimal move = angle(text.c_str());
    SCOPED_TRACE(text + " at " + std::to_string(ratio));
    const HandwheelMove turns = handwheel_move(move, ratio);
    ASSERT_EQ(turns.backwards, move.negative());
    ASSERT_LT(turns.rest_by_ratio, kFullCircle);
    // turns * 360/ratio + rest_by_ratio/ratio ten-thousandths, times ratio.
    ASSERT_EQ(turns.turns.scaled(kFullCircle) + Decimal::from_units(turns.rest_by_ratio),
              move.magnitude().scaled(ratio));
    // The dial within half a tenth of a second of the exact rest, or a
    // whole turn more where that rest is within it of one.
    const std::int64_t exact_by_ratio_tenths = std::int64_t{turns.rest_by_ratio} * 36;
    const Dial& dial = turns.shown_rest;
    const std::int64_t shown_tenths =
        (std::int64_t{dial.degrees} * 3600 + std::int64_t{dial.minutes} * 60) * 10 +
        dial.tenths_of_seconds;
    ASSERT_LT(dial.minutes, 60u);
    ASSERT_LT(dial.tenths_of_seconds, 600u);
    std::int64_t off = shown_tenths * 10 * ratio - exact_by_ratio_tenths;
    if (turns.shown_turns != turns.turns) {
      ASSERT_EQ(turns.shown_turns, turns.turns + Decimal::from_units(1));
      off += std::int64_t{12'960'000} * 10;  // one turn, times 10 * ratio
    }
    ASSERT_LE(off < 0 ? -off : off, 5 * std::int64_t{ratio});
  }
}

TEST(IndexingTest, CrankTurnsAndHolesOnAPlate) {
  const std::vector<std::uint32_t> plates = {15, 16, 17, 18, 19, 20, 21};
  // Seven holes on a 40:1 head: 5 5/7 turns, 15 holes of the 21 circle.
  const CrankMove seven = crank_step(40, 7);
  EXPECT_EQ(crank_text(seven), "5 5/7");
  const std::optional<PlateHoles> on_21 = holes_on(seven, plates);
  ASSERT_TRUE(on_21);
  EXPECT_EQ(on_21->holes, 15u);
  EXPECT_EQ(on_21->circle, 21u);
  EXPECT_FALSE(holes_on(seven, std::vector<std::uint32_t>{15, 16, 17, 18, 19, 20}));

  const struct {
    CrankMove move;
    const char* text;
    std::optional<std::uint32_t> holes, circle;
  } kCases[] = {
      {crank_step(40, 8), "5", 0, 15},       // whole turns: any circle
      {crank_step(40, 6), "6 2/3", 10, 15},  // the smallest circle that serves
      {crank_step(40, 32767), "40/32767", {}, {}},
      {crank_step(90, 4), "22 1/2", 8, 16},
      {crank_move(angle("90.0000"), 40), "10", 0, 15},
      {crank_move(angle("0.0001"), 40), "1/90000", {}, {}},
      {crank_move(angle("-9.0000"), 40), "-1", 0, 15},
      {crank_move(angle("-4.5000"), 40), "-1/2", 8, 16},
      {crank_move(angle("4000.0000"), 40), "444 4/9", 8, 18},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(crank_text(c.move), c.text);
    const std::optional<PlateHoles> plate = holes_on(c.move, plates);
    ASSERT_EQ(plate.has_value(), c.holes.has_value());
    if (!plate) continue;
    EXPECT_EQ(plate->holes, *c.holes);
    EXPECT_EQ(plate->circle, *c.circle);
    // The holes are the fraction of the turn, exactly.
    EXPECT_EQ(std::uint64_t{plate->holes} * c.move.denominator,
              std::uint64_t{c.move.numerator} * plate->circle);
  }
}

TEST(IndexingTest, OneStepToWithinThePrintedRounding) {
  const struct {
    const char* move;
    std::uint32_t holes;
    bool step;
  } kCases[] = {
      {"51.4286", 7, true},   {"51.4285", 7, true},    {"51.4287", 7, true},
      {"51.4288", 7, false},  {"51.4283", 7, false},   {"45.0000", 8, true},
      {"45.0002", 8, true},   {"45.0003", 8, false},   {"0.0000", 8, false},
      {"-45.0000", 8, false}, {"0.0110", 32767, true}, {"0.0112", 32767, false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(is_one_step(angle(c.move), c.holes), c.step) << c.move << " " << c.holes;
}

}  // namespace
}  // namespace setup
