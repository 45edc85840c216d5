/*
 * Runs group_digits over a table of number texts and over one number with kIntegerDigits nines,
 * and compares what it leaves in the ValueText with the expected text. Both tests go through
 * grouped, which also checks that the stored length still matches the zero-terminated text.
 */
#include "notation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace valio {
namespace {

std::string grouped(const std::string& text) {
  ValueText number;
  // The terminating zero is copied too. Nothing here checks the size, so a case must fit
  // number.text with its commas added.
  std::memcpy(number.text, text.c_str(), text.size() + 1);
  number.length = text.size();
  group_digits(number);
  EXPECT_EQ(number.length, std::strlen(number.text));
  return number.text;
}

TEST(GroupDigits, GroupsTheIntegerDigitsOfTheNumber) {
  const struct {
    const char* text;
    const char* grouped;
  } cases[] = {
      {"1234", "1,234"},
      {"-1234", "-1,234"},
      {"+1234", "+1,234"},
      {"-123", "-123"},
      {"123", "123"},
      {"1000", "1,000"},
      {"-100000", "-100,000"},
      {"4294967295", "4,294,967,295"},
      {"-2147483648", "-2,147,483,648"},
      {"1234567.891", "1,234,567.891"},
      {"1234.", "1,234."},
      {"   1234.50", "   1,234.50"},
      {"  -12345", "  -12,345"},
      {"1234 mm", "1,234 mm"},
      {"1234\n", "1,234\n"},
      {"0.000123", "0.000123"},
      {"12.3 E-3", "12.3 E-3"},
      {"12.3456789", "12.3456789"},
      {"     ", "     "},
      {"", ""},
      {"inf", "inf"},
      // Digits of an exponent or of text behind the number are not its own.
      {"470 E-6", "470 E-6"},
      {"47 E3", "47 E3"},
      {"5 E0", "5 E0"},
      {"1000 E0", "1,000 E0"},
      {"100 E-312", "100 E-312"},
      {"1234 mm2", "1,234 mm2"},
      {"1234 in.", "1,234 in."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(grouped(c.text), c.grouped) << '"' << c.text << '"';
}

TEST(GroupDigits, GroupsTheLongestNumbersInFull) {
  const std::string digits(ValueText::kIntegerDigits, '9');
  // The first group is a full one, so this expectation needs kIntegerDigits to be a multiple of
  // three: six digits would give -999,999.
  std::string expected = "-999";
  for (std::size_t i = 3; i < digits.size(); i += 3) expected += ",999";
  EXPECT_EQ(grouped("-" + digits + "." + std::string(99, '9')),
            expected + "." + std::string(99, '9'));
}

}  // namespace
}  // namespace valio
