#include "setup/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace setup {
namespace {

Decimal number(const char* text) {
  const std::optional<Decimal> parsed = Decimal::parse(text);
  EXPECT_TRUE(parsed) << text;
  return parsed.value_or(Decimal{});
}

// A random number of the report's form with up to `digits` digits before the
// point.
std::string random_text(std::mt19937_64& random, int digits) {
  std::string text = random() % 2 == 0 ? "-" : "";
  const int before = 1 + static_cast<int>(random() % static_cast<unsigned>(digits));
  for (int i = 0; i < before + 4; ++i) {
    if (i == before) text += '.';
    text += static_cast<char>('0' + random() % 10);
  }
  return text;
}

TEST(DecimalTest, SumsAndDifferencesAreExactAtAnyLength) {
  const std::string big(309, '9');
  const struct {
    const char *a, *b, *sum, *difference;
  } kCases[] = {
      {"1.3097", "0.9567", "2.2664", "0.3530"},
      {"-0.0433", "1.3097", "1.2664", "-1.3530"},
      {"-1.9567", "-0.0433", "-2.0000", "-1.9134"},
      {"0.0000", "-0.0000", "0.0000", "0.0000"},
      {"-0.0001", "0.0001", "0.0000", "-0.0002"},
      // Carries and borrows across the limbs of nine digits.
      {"99999.9999", "0.0001", "100000.0000", "99999.9998"},
      {"1000000000.0000", "-0.0001", "999999999.9999", "1000000000.0001"},
      {"123456789012345678.9012", "-123456789012345678.9012", "0.0000",
       "246913578024691357.8024"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " and " + c.b);
    EXPECT_EQ((number(c.a) + number(c.b)).text(), c.sum);
    EXPECT_EQ((number(c.a) - number(c.b)).text(), c.difference);
  }
  const Decimal widest = number(("-" + big + ".9999").c_str());
  EXPECT_EQ((widest - -widest).text(), "-1" + std::string(309, '9') + ".9998");
  EXPECT_EQ((widest + number("0.0001")).text(), "-" + big + ".9998");
  EXPECT_EQ(widest - widest, Decimal{});
}

TEST(DecimalTest, AgreesWithWholeNumbersAndUndoesItself) {
  std::mt19937_64 random(20261224);
  for (int i = 0; i < 20000; ++i) {
    // Within an int64, against its own arithmetic.
    const auto a =
        static_cast<std::int64_t>(random() % 2'000'000'000'000) - 1'000'000'000'000;
    const auto b =
        static_cast<std::int64_t>(random() % 2'000'000'000'000) - 1'000'000'000'000;
    ASSERT_EQ(Decimal::from_units(a) + Decimal::from_units(b),
              Decimal::from_units(a + b));
    ASSERT_EQ(Decimal::from_units(a) - Decimal::from_units(b),
              Decimal::from_units(a - b));
    ASSERT_EQ(Decimal::from_units(a) < Decimal::from_units(b), a < b);
    ASSERT_EQ(Decimal::from_units(a).digits(), std::to_string(a));
    // Beyond it, the text read back and the operations undone.
    const std::string x = random_text(random, 320);
    const std::string y = random_text(random, 320);
    const Decimal dx = number(x.c_str());
    const Decimal dy = number(y.c_str());
    ASSERT_EQ(Decimal::parse(dx.text()), dx) << x;
    ASSERT_EQ((dx - dy) + dy, dx) << x << " " << y;
    ASSERT_EQ(dx - dy, -(dy - dx)) << x << " " << y;
    const auto factor = static_cast<std::uint32_t>(1 + random() % 4'000'000'000u);
    std::uint32_t rest = 0;
    const Decimal quotient = dx.divided(factor, rest);
    ASSERT_LT(rest, factor);
    ASSERT_EQ(quotient.magnitude().scaled(factor) + Decimal::from_units(rest),
              dx.magnitude())
        << x << " / " << factor;
  }
}

TEST(DecimalTest, TakesOnlyTheReportsForm) {
  EXPECT_EQ(number("-0.0000").text(), "0.0000");
  EXPECT_FALSE(number("-0.0000").negative());
  EXPECT_EQ(number("0012.5000").text(), "12.5000");
  EXPECT_EQ(number("-0.0015").digits(), "-15");
  EXPECT_EQ(Decimal::from_units(-15).text(), "-0.0015");
  EXPECT_EQ(Decimal::from_units(INT64_MIN).digits(), "-9223372036854775808");
  for (const char* text : {"", "-", "1", "1.", "1.000", "1.00000", "+1.0000", " 1.0000",
                           "1.0000 ", "1,0000", "-.0000", "1e3.0000", "1.00a0"})
    EXPECT_FALSE(Decimal::parse(text)) << text;
}

}  // namespace
}  // namespace setup
