#include "setup/chord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace setup {
namespace {

Decimal number(const std::string& text) {
  return Decimal::parse(text).value_or(Decimal{});
}

// 2^power as a Decimal, exactly.
Decimal power_of_two(int power) {
  Decimal value = number("1.0000");
  for (int i = 0; i < power; ++i) value = value.scaled(2);
  return value;
}

TEST(ChordTest, RoundsTheChordOfThePrintedDifferences) {
  const struct {
    const char *dx, *dy, *chord;
  } kCases[] = {
      {"3.0000", "4.0000", "5.0000"},
      {"-3.0000", "-4.0000", "5.0000"},
      {"-1.3530", "1.3530", "1.9134"},  // the session's neighbours: 1.91345...
      {"0.0000", "0.0000", "0.0000"},
      {"0.0001", "0.0000", "0.0001"},
      {"0.0001", "0.0001", "0.0001"},  // 0.000141...
      {"0.0002", "0.0002", "0.0003"},  // 0.000282...
      {"1000000.0000", "0.0001", "1000000.0000"},
      {"123456789.1234", "-987654321.5678", "995340463.2045"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.dx) + ", " + c.dy);
    EXPECT_EQ(chord(number(c.dx), number(c.dy)).text(), c.chord);
  }
}

TEST(ChordTest, ChordsBeyondTheRangeOfADoubleAreExactWhereTheyCanBe) {
  // 3, 4, 5 times 2^1022: the differences of coordinates near the largest
  // double, and a chord beyond it, all exact in binary.
  const Decimal unit = power_of_two(1022);
  EXPECT_EQ(chord(unit.scaled(3), unit.scaled(4)), unit.scaled(5));
  EXPECT_EQ(chord(-unit.scaled(3), unit.scaled(4)), unit.scaled(5));
  // The widest difference, twice the largest double, alone.
  const Decimal largest = number(
      "179769313486231570814527423731704356798070567525844996598917476803157260780028538"
      "760589558632766878171540458953514382464234321326889464182768467546703537516986049"
      "910576551282076245490090389328944075868508455133942304583236903222948165808559332"
      "123348274797826204144723168738177180919299881250404026184124858368.0000");
  EXPECT_EQ(chord(largest.scaled(2), Decimal{}), largest.scaled(2));
  EXPECT_EQ(chord(Decimal{}, -largest.scaled(2)), largest.scaled(2));
  // 2^500 and above takes the scaled squares; just below, the plain ones.
  for (const int power : {499, 500, 501, 900}) {
    const Decimal side = power_of_two(power);
    EXPECT_EQ(chord(side.scaled(3), side.scaled(4)), side.scaled(5)) << power;
  }
}

TEST(ChordTest, AgreesWithTheCLibrarysHypotOverTheRange) {
  std::mt19937_64 random(42);
  for (int i = 0; i < 5000; ++i) {
    // Differences from 0.25 to 1e308, whose chord stays within a double.
    const int digits = 1 + static_cast<int>(random() % 308);
    std::string dx = random() % 2 == 0 ? "-" : "";
    std::string dy;
    for (int d = 0; d < digits; ++d) dx += static_cast<char>('0' + random() % 10);
    const int other = 1 + static_cast<int>(random() % static_cast<unsigned>(digits));
    for (int d = 0; d < other; ++d) dy += static_cast<char>('0' + random() % 10);
    dx += ".5000";
    dy += ".2500";
    SCOPED_TRACE(dx + ", " + dy);
    const double expected =
        std::hypot(std::strtod(dx.c_str(), nullptr), std::strtod(dy.c_str(), nullptr));
    const double got = std::strtod(chord(number(dx), number(dy)).text().c_str(), nullptr);
    // A few units in the last place, or the last of the four decimals.
    const double tolerance = std::fmax(expected * 1e-15, 0.00006);
    ASSERT_LE(std::fabs(got - expected), tolerance);
  }
}

}  // namespace
}  // namespace setup
