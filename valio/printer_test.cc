/*
 * Checks cf, ndec and vpr by what they return and by what they write. Each table case gets a fresh
 * FakeConsole, so leftover output cannot hide in the next case, and error messages are compared
 * like any other output. The tables hold fixed expected texts, while the test of the longest
 * numbers takes its reference from snprintf and removes the commas before comparing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "testing/fake_console.h"
#include "testing/test_value.h"
#include "valio/valio.h"

namespace valio {
namespace {

using test_support::FakeConsole;
using test_support::Value;

// With no class letter the result starts at -1, and the length letters still shift it: "l" gives
// -1 + 2 = 1, a valid class and hence no message, while "hx" gives -1 - 2 = -3.
TEST(Cf, ReportsOnlySpecificationsWithoutAClass) {
  const struct {
    const char* spec;
    int cls;
    const char* printed;
  } cases[] = {
      {"d", CF_INT, ""},       {"lf", CF_DOUBLE, ""},  {"l", 1, ""},
      {"x", -1, "cf ERROR\n"}, {"", -1, "cf ERROR\n"}, {"hx", -3, "cf ERROR\n"},
  };
  for (const auto& c : cases) {
    FakeConsole console;
    EXPECT_EQ(cf(console, c.spec), c.cls) << c.spec;
    EXPECT_EQ(console.take_output(), c.printed) << c.spec;
  }
}

// Under "lg" the count means significant digits: 1200 prints as 1e+03 with none or one and as
// 1.2e+03 with two, so the answer is 2. The largest double is an integer, which "%.0f" writes
// exactly, but under "le" nine decimals leave an error far above the tolerance, so it gives 10.
TEST(Ndec, FindsTheFewestDecimalsThatGiveTheValueBack) {
  const struct {
    Value value;
    const char* spec;
    int decimals;
  } cases[] = {
      {Value(1.0), "lf", 0},
      {Value(0.5), "lf", 1},
      {Value(0.0), "lf", 0},
      {Value(-2.25), "lf", 2},
      {Value(1.0 / 3), "lf", 9},
      {Value(1e-10), "lf", 0},  // the tolerance is absolute
      {Value(0.1f), "f", 1},
      {Value(123456789012.0), "le", 10},
      {Value(1234.5), "le", 4},
      {Value(1200.0), "lg", 2},  // significant digits under g
      {Value(1e300), "lf", 0},   // a trial text of over 300 characters
      {Value(std::numeric_limits<double>::max()), "lf", 0},
      {Value(-std::numeric_limits<double>::max()), "le", 10},
      {Value(std::numeric_limits<double>::infinity()), "lf", 10},
      {Value(std::numeric_limits<double>::quiet_NaN()), "lf", 10},
      {Value(std::numeric_limits<float>::max()), "f", 0},
  };
  for (const auto& c : cases) {
    FakeConsole console;
    EXPECT_EQ(ndec(console, c.value.get(), c.spec), c.decimals)
        << c.value << " " << c.spec;
    // A result of 10 is an ordinary answer and prints nothing.
    EXPECT_EQ(console.take_output(), "");
  }
}

TEST(Ndec, ReadsNoValueForOtherClasses) {
  FakeConsole console;
  // A single byte is too small for a float or a double, so a read of the value would run past the
  // object, which a memory checker can report.
  const cf_char_t one_byte = 1;
  EXPECT_EQ(ndec(console, &one_byte, "d"), 0);
  EXPECT_EQ(ndec(console, &one_byte, "x"), 0);
  // Only "x" prints; "d" has a class, just not a floating one, and returns 0 silently.
  EXPECT_EQ(console.take_output(), "cf ERROR\n");
}

struct PrintCase {
  const char* label;
  Value value;
  const char* spec;
  // The complete output, with label, line breaks and error messages.
  const char* printed;
};

// The specification arrives as a const char* and so takes the pointer call, which is checked at
// run time. That lets one table type serve both accepted and refused specifications.
void expect_prints(const PrintCase& c) {
  FakeConsole console;
  vpr(console, c.label, c.value.get(), c.spec);
  EXPECT_EQ(console.take_output(), c.printed)
      << "label \"" << c.label << "\" value " << c.value << " spec \"" << c.spec << '"';
}

// A zero character ends the text at once and prints nothing. The bar in "%-8s|" makes the trailing
// padding visible. In "%#x u" the class comes from the literal "u", which gives 5, because "x"
// alone has none.
TEST(Vpr, PrintsEachClassWithItsConversion) {
  const PrintCase cases[] = {
      {"", Value(cf_char_t{'A'}), "c", "A"},
      {"", Value(cf_char_t{0}), "c", ""},
      {"", Value("a text"), "s", "a text"},
      {"", Value("a text"), "%-8s|", "a text  |"},
      {"", Value("a text"), "%8.3s", "     a t"},
      {"", Value(cf_short_t{300}), "hd", "300"},
      {"", Value(cf_short_t{-5}), "hd", "-5"},
      {"", Value(cf_ushort_t{200}), "hu", "200"},
      {"", Value(cf_ushort_t{65535}), "hu", "65535"},
      {"", Value(cf_int_t{-32768}), "d", "-32,768"},
      {"", Value(cf_uint_t{65535}), "u", "65,535"},
      {"", Value(cf_uint_t{255}), "%#x u", "0xff u"},
      {"", Value(cf_long_t{-2147483647 - 1}), "ld", "-2,147,483,648"},
      {"", Value(cf_long_t{42}), "8ld", "      42"},
      {"", Value(cf_ulong_t{4294967295u}), "lu", "4,294,967,295"},
      {"", Value(cf_long_t{7}), "Ld", "7"},
      {"", Value(cf_int_t{5}), "d mm", "5 mm"},
      {"", Value(cf_int_t{5}), "No. %d", "No. 5"},
      {"", Value(cf_int_t{5}), "%d%%", "5%"},
  };
  for (const auto& c : cases) expect_prints(c);
}

// One third needs nine decimals, since eight leave an error of about 3.3e-9 and nine about
// 3.3e-10. The full form keeps its width even for an infinity, which is padded to eight
// characters.
TEST(Vpr, PrintsFloatingValuesWithTheDecimalsTheyNeed) {
  const PrintCase cases[] = {
      {"", Value(1.0), "lf", "1"},
      {"", Value(0.5), "lf", "0.5"},
      {"", Value(0.0), "lf", "0"},
      {"", Value(-2.25), "lf", "-2.25"},
      {"", Value(1.0 / 3), "lf", "0.333333333"},
      {"", Value(1e-10), "lf", "0"},
      {"", Value(0.1f), "f", "0.1"},
      {"", Value(0.5), "8.2lf", "0.5"},
      {"", Value(0.5), "%8.2lf", "    0.50"},
      {"", Value(0.5), "Lf", "0.5"},
      {"", Value(0.5), "lf mm", "0.5 mm"},
      {"", Value(std::numeric_limits<double>::infinity()), "lf", "inf"},
      {"", Value(-std::numeric_limits<double>::infinity()), "%8.2lf", "    -inf"},
      {"Radius", Value(1.5), "lf", "Radius = 1.5"},
  };
  for (const auto& c : cases) expect_prints(c);
}

// A line break is added only if the formatted text has none, so "lf\n" ends in one and not two.
// Under "%.2s\n" the value is cut to "li" and its own line break is never printed.
TEST(Vpr, EndsTheLineWhenTheSpecificationAsks) {
  const PrintCase cases[] = {
      {"", Value(cf_int_t{5}), "d\n", "5\n"},
      {"", Value(0.5), "\nlf", "0.5\n"},  // the newline is dropped with what precedes "f"
      {"", Value(0.5), "lf\n", "0.5\n"},
      {"", Value("line\n"), "s\n", "line\n\n"},  // the format's own line end stays
      {"", Value("line\n"), "%.2s\n", "li\n"},
      {"n", Value(0.5), "%.1lf\n", "n = 0.5\n"},
  };
  for (const auto& c : cases) expect_prints(c);
}

// The label is missing from each expected text because a refusal must come before anything is
// written. "hf" has a valid class, 8 - 2 = 6, but that class hands over an integer, which "f"
// cannot take.
TEST(Vpr, RefusesWhatItCannotPrintSafely) {
  const PrintCase cases[] = {
      {"Label", Value(cf_int_t{5}), "x", "cf ERROR\nvpr ERROR\n"},
      {"Label", Value(cf_int_t{5}), "", "cf ERROR\nvpr ERROR\n"},
      {"Label", Value(cf_int_t{5}), "%d items", "vpr ERROR\n"},
      {"Label", Value(0.5f), "%.3f sec", "vpr ERROR\n"},
      {"Label", Value("text"), "%s%n", "vpr ERROR\n"},
      {"Label", Value(cf_int_t{5}), "%d %d", "vpr ERROR\n"},
      {"Label", Value("text"), "lx", "vpr ERROR\n"},
      {"Label", Value(cf_long_t{5}), "hf", "vpr ERROR\n"},
      {"Label", Value(cf_int_t{5}), "%*d", "vpr ERROR\n"},
  };
  for (const auto& c : cases) expect_prints(c);
}

// The text without its grouping commas.
std::string ungrouped(std::string text) {
  // Removes every comma, so it suits only texts whose commas all come from grouping.
  std::erase(text, ',');
  return text;
}

TEST(Vpr, PrintsTheLongestTextsWhole) {
  FakeConsole console;
  const double huge = 1e300;
  vpr(console, "", &huge, "lf");
  char whole[512];
  // ndec gives 0 decimals for this value, so "%.0f" produces the same digits.
  std::snprintf(whole, sizeof whole, "%.0f", huge);
  EXPECT_EQ(ungrouped(console.take_output()), whole);

  const double most = -std::numeric_limits<double>::max();
  // The width of 99 has no effect, as the number is far longer. The negative sign adds the last
  // character that the text can need.
  vpr(console, "", &most, "%99.99lf");
  const std::string printed = console.take_output();
  std::snprintf(whole, sizeof whole, "%.99f", most);
  EXPECT_EQ(ungrouped(printed), whole);
  // One sign, 309 integer digits, 102 commas (308 / 3 rounded down), the point and 99 decimals
  // make 512 characters. The size is checked separately because the comparison above ignores
  // missing commas.
  EXPECT_EQ(printed.size(), 1 + 309 + 102 + 1 + 99u);
}

}  // namespace
}  // namespace valio
