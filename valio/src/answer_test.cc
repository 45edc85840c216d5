/*
 * Runs the two scanners over text from a fake console and compares both the number found and the
 * input left behind. A shared helper makes one AnswerLine per scan, and small lambdas fix the
 * range or the floating type. Tables cover the ordinary forms; separate checks cover signed zeros,
 * rounding and line ends.
 */
#include "answer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "testing/fake_console.h"

namespace valio {
namespace {

using test_support::FakeConsole;

// Scans the first line of `input` and returns the scan's result together with
// the input left for the next line.
template <typename Scan>
auto scan_line(const std::string& input, Scan scan) {
  FakeConsole console(input);
  // Declared outside the inner block so that it outlives the AnswerLine.
  decltype(scan(std::declval<AnswerLine&>())) result;
  {
    // The block matters: the destructor consumes the unscanned rest of the line, so unread() is
    // meaningful only after it closes.
    AnswerLine answer(console);
    result = scan(answer);
  }
  return std::pair(result, std::string(console.unread()));
}

auto as_int16 = [](AnswerLine& a) { return scan_integer(a, -32768, 32767); };
auto as_uint16 = [](AnswerLine& a) { return scan_integer(a, 0, 65535); };
auto as_double = [](AnswerLine& a) { return scan_decimal<double>(a); };
auto as_float = [](AnswerLine& a) { return scan_decimal<float>(a); };

// An empty optional means the scan must find no number. The 400 nines stop growing at
// 9,999,999,999,999, the first value past the scanner's cap of 2^40, so they fail the range check
// without overflowing. In "\r5" the CR is not followed by a line feed and is skipped as white
// space.
TEST(ScanInteger, ReadsADecimalPrefix) {
  const struct {
    std::string line;
    std::optional<std::int64_t> number;
  } cases[] = {
      {"8", 8},           {"12abc", 12}, {"  7", 7},
      {"\t-7", -7},       {"+7", 7},     {"-0", 0},
      {"1,234", 1},       {"0x1A", 0},   {"32767", 32767},
      {"-32768", -32768}, {"007", 7},    {"abc", {}},
      {"", {}},           {"   ", {}},   {"+", {}},
      {"-", {}},          {"- 5", {}},   {"32768", {}},
      {"-32769", {}},     {"40000", {}}, {std::string(400, '9'), {}},
      {"\r5", 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(scan_line(c.line + std::string("\n"), as_int16).first, c.number) << c.line;
  // The number is scanned with its sign and then refused by the range, rather than wrapping to
  // 65535.
  EXPECT_EQ(scan_line("-1\n", as_uint16).first, std::nullopt);
  EXPECT_EQ(scan_line("65535\n", as_uint16).first, 65535);
}

// Digits are required before an exponent, so "-.e5" gives none, while "1e+" keeps its 1 with an
// exponent of zero.
TEST(ScanDecimal, ReadsDecimalFormsOnly) {
  const struct {
    const char* line;
    std::optional<double> number;
  } cases[] = {
      {"1.5", 1.5},
      {"  -2.25x", -2.25},
      {".5", 0.5},
      {"5.", 5.0},
      {"+1e3", 1000.0},
      {"1E-3", 0.001},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"1,5", 1.0},
      {"0x10", 0.0},
      {"0x1A", 0.0},
      {"1e400", {}},
      {"-1e400", {}},
      {"1e-400", 0.0},
      {"1e-310", 1e-310},
      {"inf", {}},
      {"nan", {}},
      {"+", {}},
      {"-", {}},
      {".", {}},
      {"", {}},
      {"e5", {}},
      {"-.e5", {}},
      {"0.1", 0.1},
      {"0.30000000000000000000000000000000000000000000000000000000001", 0.3},
  };
  for (const auto& c : cases) {
    const auto [number, rest] = scan_line(c.line + std::string("\n"), as_double);
    EXPECT_EQ(number, c.number) << c.line;
    EXPECT_EQ(rest, "") << c.line;
  }
  // Negative zero compares equal to zero, so only the sign bit can show that the sign survived.
  EXPECT_TRUE(std::signbit(*scan_line("-0\n", as_double).first));
  EXPECT_TRUE(std::signbit(*scan_line("-1e-400\n", as_double).first));
  EXPECT_EQ(scan_line("1e39\n", as_float).first, std::nullopt);
  EXPECT_EQ(scan_line("0.1\n", as_float).first, 0.1f);
  // This is 2^24 + 1, halfway between the floats 16777216 and 16777218; the tie goes to the even
  // one.
  EXPECT_EQ(scan_line("16777217\n", as_float).first, 16777216.0f);
  char most[400];
  // The largest double prints as 309 digits, which fit the buffer with the line end and NUL, and
  // must read back exactly.
  std::snprintf(most, sizeof most, "%.0f\n", std::numeric_limits<double>::max());
  EXPECT_EQ(scan_line(most, as_double).first, std::numeric_limits<double>::max());
}

TEST(ScanDecimal, RoundsLongDigitStringsCorrectly) {
  // 400 digits: a number far beyond what any fixed copy of the line would hold.
  const std::string ones = "1" + std::string(399, '0');
  EXPECT_EQ(scan_line(ones + "\n", as_double).first, std::nullopt);
  EXPECT_EQ(scan_line(ones + "e-399\n", as_double).first, 1.0);
  // Leading zeros are not stored but only lower the exponent: the 5 stands at 10^-2001, and adding
  // 2001 leaves "5e0".
  EXPECT_EQ(scan_line("0." + std::string(2000, '0') + "5e2001\n", as_double).first, 5.0);
  EXPECT_EQ(scan_line(std::string(2000, '0') + "5\n", as_double).first, 5.0);
  // Halfway between 1 and the next double, then a nonzero digit far away
  // that decides the rounding upward.
  const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
  // An exact tie, 1 + 2^-53, goes to the even neighbour, 1.
  EXPECT_EQ(scan_line(halfway + "\n", as_double).first, 1.0);
  // The final 1 lies past the 800 kept digits, so it reaches the conversion only as the sticky
  // digit.
  EXPECT_EQ(scan_line(halfway + std::string(1000, '0') + "1\n", as_double).first,
            std::nextafter(1.0, 2.0));
}

TEST(AnswerLine, ConsumesTheWholeLineAndNoMore) {
  const struct {
    // A std::string with an explicit length is needed for the NUL rows; built from a plain C text
    // it would end at the NUL.
    std::string input;
    std::optional<std::int64_t> number;
    const char* rest;
  } cases[] = {
      {"5\nnext\n", 5, "next\n"},
      {"5\r\nnext\n", 5, "next\n"},
      {"5 and more text\nnext", 5, "next"},
      {"5" + std::string(1 << 20, 'x') + "\nnext", 5, "next"},
      {std::string(1 << 20, '7') + "\nnext", {}, "next"},
      {"5\rnext\n", 5, ""},  // a bare CR does not end the line
      {"\r\nnext", {}, "next"},
      {std::string("5\0"
                   "9\nnext",
                   8),
       5, "next"},  // the answer ends at a NUL
      {std::string("\0"
                   "9\nnext",
                   7),
       {},
       "next"},
      {"5", 5, ""},  // a last line without a line end
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    const auto [number, rest] = scan_line(c.input, as_int16);
    // Some inputs run to a million characters, so failure messages show only the first 20.
    EXPECT_EQ(number, c.number) << c.input.substr(0, 20);
    EXPECT_EQ(rest, c.rest) << c.input.substr(0, 20);
  }
}

}  // namespace
}  // namespace valio
