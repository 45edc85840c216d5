/*
 * Pins the exact text that digit grouping and engineering notation give. Grouping is tested
 * directly on a ValueText, and both stages are tested through vpr, whose output a FakeConsole
 * captures. The tables compare whole strings, so a lost sign, blank or trailing unit fails a case.
 * The two random sweeps cannot list their expected texts, so they split the printed text into
 * mantissa and exponent, read it back and compare it with the value.
 */
#include "valio/notation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "valio/fake_console.h"
#include "valio/test_value.h"
#include "valio/valio.h"

namespace valio {
namespace {

// Works on a copy because group_digits edits the text in place. The text must fit in a ValueText
// with its terminator, as the copy has no bounds check, and the length has to be set by hand
// before the call. The check afterwards makes sure that the stored length has grown with the
// inserted commas.
std::string grouped(const std::string& text) {
  ValueText number;
  std::memcpy(number.text, text.c_str(), text.size() + 1);
  number.length = text.size();
  group_digits(number);
  EXPECT_EQ(number.length, std::strlen(number.text));
  return number.text;
}

// Groups are counted leftwards from the decimal point or the end of the digit run, and a sign
// takes no part: "-123" stays whole while "-1234" gains a comma. Leading blanks are kept, so "
// 1234.50" grows from 10 to 11 characters.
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
  // The number of digits must be a multiple of three for the expected text to match. Six digits
  // give one pass of the loop and "-999,999", but seven would give two passes and nine digits.
  const std::string digits(ValueText::kIntegerDigits, '9');
  std::string expected = "-999";
  for (std::size_t i = 3; i < digits.size(); i += 3) expected += ",999";
  // The 99 decimals are the most that a two-digit precision can ask for, and they must stay free
  // of commas.
  EXPECT_EQ(grouped("-" + digits + "." + std::string(99, '9')),
            expected + "." + std::string(99, '9'));
}

struct PrintCase {
  Value value;
  const char* spec;
  const char* printed;
};

// The empty label keeps " = " out of the result. An error message would be part of the returned
// text, so a refused specification shows up as a mismatch.
std::string printed(const Value& value, const char* spec) {
  FakeConsole console;
  vpr(console, "", value.get(), spec);
  return console.take_output();
}

TEST(Vpr, WritesExponentFormsInEngineeringNotation) {
  const PrintCase cases[] = {
      {Value(1234.5), "le", "1.2345 E3"},
      {Value(0.0123), "le", "12.3 E-3"},
      {Value(0.00047), "le", "470 E-6"},
      {Value(-0.000000047), "lE", "-47 E-9"},
      {Value(-1500.0), "le", "-1.5 E3"},
      {Value(5.0), "le", "5 E0"},
      {Value(0.001), "le", "1 E-3"},
      {Value(999999.0), "le", "999.999 E3"},
      {Value(299792458.0), "le", "299.792458 E6"},
      // The mantissa comes within 1e-9 of 1000 and prints so; then it is grouped.
      {Value(999.9999999999), "le", "1,000 E0"},
      {Value(12.5), "le mm", "12.5 E0 mm"},
      {Value(1.5), "lf deg", "1.5 E0 deg"},
      {Value(1234.5678), "%.3le", "1.2345678 E3"},
      {Value(-0.5f), "e", "-500 E-3"},
      {Value(0.00001f), "e", "10 E-6"},
      {Value(12345.678f), "e", "12.345677 E3"},
      {Value(12345.678), "le", "12.345678 E3"},
      {Value(1200.0), "lg", "1.2 E3"},
      {Value(1234.0), "lg", "1,234"},  // no exponent form: the stage does not run
      {Value(1.5), "lf", "1.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(printed(c.value, c.spec), c.printed) << c.value << c.spec;
}

// Negative zero loses its sign, and so do the "+" and the width of "%+12.3le". Subnormal values
// are scaled like others: 1e-310 becomes 100 E-312, since -310 is not a multiple of three, while
// the smallest double is already at E-324 and keeps its mantissa of 4.94.
TEST(Vpr, EngineeringNotationAtTheEdges) {
  const double inf = std::numeric_limits<double>::infinity();
  const PrintCase cases[] = {
      {Value(0.0), "le", "0 E0"},
      {Value(-0.0), "le", "0 E0"},
      {Value(0.0), "le mm", "0 E0 mm"},
      {Value(0.0f), "e", "0 E0"},
      {Value(inf), "le", "inf"},
      {Value(-inf), "le", "-inf"},
      {Value(inf), "lf deg", "inf deg"},
      {Value(1e-310), "le", "100 E-312"},
      {Value(std::numeric_limits<double>::denorm_min()), "le", "4.940656458 E-324"},
      {Value(std::numeric_limits<float>::denorm_min()), "e", "1.4012985 E-45"},
      {Value(std::numeric_limits<double>::max()), "le", "179.769313486 E306"},
      {Value(1234.5), "x = %le mm", "x = 1.2345 E3 mm"},
      {Value(1234.5), "%le %% of %%", "1.2345 E3 % of %"},
      {Value(1234.5), "%%d = %+12.3le", "%d = 1.2345 E3"},
      {Value(12.5), "le and a trailing text far too long for any format",
       "12.5 E0 and a trailing text far too long for any format"},
      {Value(1.5), "le\n", "1.5 E0\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(printed(c.value, c.spec), c.printed) << c.value << c.spec;
  // C libraries spell NaN differently, some with a sign or a suffix, so only the common part is
  // looked for.
  EXPECT_NE(printed(Value(std::numeric_limits<double>::quiet_NaN()), "le").find("nan"),
            std::string::npos);
}

// Padding is applied before the commas go in, so 1234.5 under "%10.2f" comes out 11 characters
// wide. In "%d.5" the literal ".5" directly behind the digits reads like a fraction and leaves the
// grouping of 1234 unchanged.
TEST(Vpr, GroupsOnlyTheClassesFromIntUp) {
  const PrintCase cases[] = {
      {Value(cf_short_t{12345}), "hd", "12345"},
      {Value(cf_ushort_t{65535}), "hu", "65535"},
      {Value(cf_int_t{12345}), "d", "12,345"},
      {Value(cf_int_t{-32768}), "d", "-32,768"},
      {Value(cf_uint_t{65535}), "u", "65,535"},
      {Value(cf_long_t{-2147483647 - 1}), "ld", "-2,147,483,648"},
      {Value(cf_ulong_t{4294967295u}), "lu", "4,294,967,295"},
      {Value(1234567.891), "lf", "1,234,567.891"},
      {Value(1234.5f), "%10.2f", "   1,234.50"},
      {Value(1e20), "lf", "100,000,000,000,000,000,000"},
      {Value(cf_int_t{1234}), "No. %d", "No. 1,234"},
      {Value(cf_int_t{1234}), "d mm2", "1,234 mm2"},
      {Value(cf_int_t{1234}), "d in.", "1,234 in."},
      {Value(cf_int_t{1234}), "%d.5", "1,234.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(printed(c.value, c.spec), c.printed) << c.value << c.spec;
}

// Splits "-12.5 E-3" into its mantissa and exponent.
struct Engineering {
  // Kept as text so that the sweep can compare it with "1000" exactly and rebuild the number
  // without a second rounding.
  std::string mantissa;
  int exponent;
};

Engineering parse_engineering(const std::string& text) {
  const auto marker = text.find(" E");
  EXPECT_NE(marker, std::string::npos) << text;
  std::string mantissa = text.substr(0, marker);
  // strtod stops at a comma and would read "1,000" as 1.
  std::erase(mantissa, ',');
  return {mantissa, std::atoi(text.c_str() + marker + 2)};
}

// Every finite value comes out as a mantissa from 1 to below 1000 times a
// power of ten that is a multiple of three, and gives the value back.
template <typename Floating, typename Bits>
void sweep_engineering(const char* spec, double relative_precision) {
  // The fixed seed makes each run test the same values, so a failure can be repeated.
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 20000; ++i) {
    // Bits must be as wide as Floating, because the copy below takes sizeof value bytes from it.
    // Random bit patterns spread over the whole exponent range, subnormals included, which evenly
    // distributed values would hardly reach.
    const auto bits = static_cast<Bits>(random());
    Floating value;
    std::memcpy(&value, &bits, sizeof value);
    // Infinities and NaN print without an exponent, and zero has a mantissa below 1, so none of
    // them meets the checks below.
    if (!std::isfinite(value) || value == 0) continue;
    const std::string text = printed(Value(value), spec);
    const Engineering e = parse_engineering(text);
    SCOPED_TRACE(text);
    EXPECT_EQ(e.exponent % 3, 0);
    const double mantissa = std::strtod(e.mantissa.c_str(), nullptr);
    EXPECT_GE(std::fabs(mantissa), 1.0);
    // Rounding may lift a mantissa just below 1000 to exactly that, and nothing larger is
    // accepted. The index is 1 for a negative mantissa, which skips its minus sign.
    if (std::fabs(mantissa) >= 1000) {
      EXPECT_EQ(e.mantissa.substr(e.mantissa[0] == '-'), "1000");
    }
    // The text read back whole, in double arithmetic only (no wider type, so
    // the check holds where long double is a double). The mantissa is within
    // 1e-9 of the exact one, relative to a mantissa of at least 1, plus the
    // rounding of a subnormal result.
    const std::string whole = e.mantissa + "e" + std::to_string(e.exponent);
    const double back = std::strtod(whole.c_str(), nullptr);
    // Dividing by the mantissa turns the absolute 1e-9 into a relative bound: a mantissa of 250
    // allows 4e-12 of the value.
    EXPECT_LE(std::fabs(back - value),
              (1e-9 / std::fabs(mantissa) + relative_precision) * std::fabs(value) +
                  std::numeric_limits<double>::denorm_min());
  }
}

TEST(Vpr, EngineeringSweepOverRandomDoubles) {
  // The allowance of 2^-50 is four times the relative spacing of doubles, 2^-52.
  sweep_engineering<double, std::uint64_t>("le", 0x1p-50);
}

TEST(Vpr, EngineeringSweepOverRandomFloats) {
  // For floats 2^-22 is twice their relative spacing of 2^-23.
  sweep_engineering<float, std::uint32_t>("e", 0x1p-22);
}

}  // namespace
}  // namespace valio
