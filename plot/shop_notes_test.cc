/*
 * Compares each function with a table of exact expected results, then checks round_length again
 * over nearly the whole range of double. Every table case runs inside SCOPED_TRACE, so a failure
 * names the input that caused it. The expectations are non-fatal except for the parse in the
 * sweep, whose result the checks after it need.
 */
#include "plot/shop_notes.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

namespace plot {
namespace {

TEST(ShopNotesTest, TheTableInColumnsUpToItsLimit) {
  const struct {
    std::size_t holes;
    std::size_t columns;
    std::size_t rows;
  } kCases[] = {
      {0, 0, 0},   {1, 1, 1},    {8, 1, 8},   {50, 1, 50},   {51, 2, 26},
      {99, 2, 50}, {100, 2, 50}, {101, 0, 0}, {32767, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.holes);
    const TableShape shape = table_shape(c.holes);
    EXPECT_EQ(shape.columns, c.columns);
    EXPECT_EQ(shape.rows, c.rows);
    // Every hole has its row, and no column is empty.
    if (c.columns > 0) {
      EXPECT_GE(shape.columns * shape.rows, c.holes);
      // For 51 holes, 2 * 26 = 52 places hold them all, while one column fewer gives 26, which is
      // too few.
      EXPECT_LT((shape.columns - 1) * shape.rows, c.holes);
      EXPECT_LE(shape.rows, kMostTableRows);
    }
  }
}

TEST(ShopNotesTest, DigitCountIsTheWidthOfAHolesNumber) {
  const struct {
    int number;
    std::size_t digits;
  } kCases[] = {{0, 1}, {1, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {32767, 5}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(digit_count(c.number), c.digits);
  }
}

TEST(ShopNotesTest, RoundLengthIsTheLargestOneTwoOrFiveThatFits) {
  const struct {
    double most;
    const char* length;
  } kCases[] = {
      {44.0, "20"},
      {50.0, "50"},
      {9.99, "5"},
      {1.0, "1"},
      {1.99, "1"},
      {2.0, "2"},
      {0.7, "0.5"},
      {0.07, "0.05"},
      {0.0011, "0.001"},
      {12345.0, "10000"},
      {2.5e6, "2000000"},
      {0.0, ""},
      {-3.0, ""},
      {std::numeric_limits<double>::infinity(), ""},
      {std::numeric_limits<double>::quiet_NaN(), ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.most);
    EXPECT_EQ(round_length(c.most), c.length);
  }
  // From the largest double to the smallest normal one, the length fits and
  // more than twice it would not.
  for (double most = std::numeric_limits<double>::max();
       most > std::numeric_limits<double>::min(); most /= 7.3) {
    const std::string text = round_length(most);
    double length = 0;
    ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), length).ec,
              std::errc())
        << most;
    EXPECT_LE(length, most * (1 + 1e-15)) << text;
    // The widest step in the series 1, 2, 5, 10 is from 2 to 5, so 2.5 times the result must pass
    // `most`: 4.9 gives "2", and 5 > 4.9. The 1e-15 allows for rounding in the repeated
    // multiplications and divisions.
    EXPECT_GT(2.5 * length, most * (1 - 1e-15)) << text;
  }
}

}  // namespace
}  // namespace plot
