#include "gcode/option_number.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace gcode {
namespace {

TEST(GcodeOptionNumberTest, ReadsTheValueExactlyAndWritesItBackWithFourDecimals) {
  const struct {
    const char* text;
    TenThousandths value;
    const char* written;
  } kCases[] = {
      {"-0.3", -3'000, "-0.3000"},
      {"12", 120'000, "12.0000"},
      {"+.5", 5'000, "0.5000"},
      {"-.0001", -1, "-0.0001"},
      {"2.", 20'000, "2.0000"},
      {"007.5", 75'000, "7.5000"},
      {"-0", 0, "0.0000"},
      {"0.0000", 0, "0.0000"},
      {"999999.9999", 9'999'999'999, "999999.9999"},
      {"-999999.9999", -9'999'999'999, "-999999.9999"},
      {"0000000000000000000000000000001.25", 12'500, "1.2500"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_option_number(c.text);
    ASSERT_TRUE(std::holds_alternative<TenThousandths>(parsed));
    EXPECT_EQ(std::get<TenThousandths>(parsed), c.value);
    EXPECT_EQ(four_decimals(c.value), c.written);
  }
}

TEST(GcodeOptionNumberTest, RefusesWhatIsNoNumberTooFineOrTooLarge) {
  const struct {
    const char* text;
    NumberError error;
  } kCases[] = {
      {"", NumberError::kNotANumber},
      {"-", NumberError::kNotANumber},
      {"+", NumberError::kNotANumber},
      {".", NumberError::kNotANumber},
      {"-.", NumberError::kNotANumber},
      {"1e3", NumberError::kNotANumber},
      {"0x10", NumberError::kNotANumber},
      {"inf", NumberError::kNotANumber},
      {"nan", NumberError::kNotANumber},
      {" 1", NumberError::kNotANumber},
      {"1 ", NumberError::kNotANumber},
      {"1,5", NumberError::kNotANumber},
      {"1.2.3", NumberError::kNotANumber},
      {"--1", NumberError::kNotANumber},
      {"+-1", NumberError::kNotANumber},
      {"5mm", NumberError::kNotANumber},
      {"-0.3)", NumberError::kNotANumber},
      {"1\n", NumberError::kNotANumber},
      {"0.12345", NumberError::kTooManyDecimals},
      {"1.00000", NumberError::kTooManyDecimals},
      {"1000000", NumberError::kTooLarge},
      {"-1000000.0000", NumberError::kTooLarge},
      {"00000001000000", NumberError::kTooLarge},
      // So many digits that counting them all would overflow any integer.
      {"99999999999999999999999999999999999999999", NumberError::kTooLarge},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_option_number(c.text);
    ASSERT_TRUE(std::holds_alternative<NumberError>(parsed));
    EXPECT_EQ(std::get<NumberError>(parsed), c.error);
  }
}

TEST(GcodeOptionNumberTest, EveryWrittenValueReadsBackAsItself) {
  // Across the decimals' carries and the whole range, both signs.
  for (TenThousandths value = -kNumberLimit + 1; value < kNumberLimit - 1;
       value += 99'991) {
    for (const TenThousandths near : {value, value + 1, -value}) {
      const std::string text = four_decimals(near);
      const auto parsed = parse_option_number(text);
      ASSERT_TRUE(std::holds_alternative<TenThousandths>(parsed)) << text;
      ASSERT_EQ(std::get<TenThousandths>(parsed), near) << text;
    }
  }
}

}  // namespace
}  // namespace gcode
