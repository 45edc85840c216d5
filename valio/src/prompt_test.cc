/*
 * Feeds typed answers to vin through a FakeConsole and checks the prompt it prints and the
 * variable it leaves behind. A case gives the variable before and after; expect_prompt runs vin on
 * a variable set from the first and compares it with the second. Further checks look at the input
 * itself: a refused specification leaves it unread, and one console serves several prompts past
 * its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/fake_console.h"
#include "testing/test_value.h"
#include "valio/valio.h"

namespace valio {
namespace {

using test_support::FakeConsole;
using test_support::Value;

struct PromptCase {
  const char* label;
  Value before;  // the variable as the caller hands it over
  const char* spec;
  double dflt;
  const char* units;
  // What the user types, line ends included; empty means that the input has already ended.
  std::string answers;
  const char* prompt;
  Value after;
};

void expect_prompt(const PromptCase& c) {
  FakeConsole console(c.answers);
  // A variable of its own, since vin writes through get() and the table is const.
  Value variable = c.before;
  vin(console, c.label, variable.get(), c.spec, c.dflt, c.units);
  const auto where = testing::Message() << "spec \"" << c.spec << "\" default " << c.dflt
                                        << " answers \"" << c.answers << '"';
  EXPECT_EQ(console.take_output(), c.prompt) << where;
  EXPECT_EQ(variable, c.after) << where;
}

const Value kInt0(cf_int_t{0});

// Label and units are written as plain text, so the percent signs in "100% sure" and "%s" come out
// unchanged. The newline of a specification lands inside the brackets, right after the default.
TEST(Vin, ShowsTheDefaultAndStoresTheAnswer) {
  const PromptCase cases[] = {
      {"Number of holes", kInt0, "d", 5, "", "\n", "Number of holes [5] ? ",
       Value(cf_int_t{5})},
      {"Number of holes", kInt0, "d", 5, "", "8\n", "Number of holes [5] ? ",
       Value(cf_int_t{8})},
      {"Angular offset of first hole", Value(1.0), "lf", 0, "deg", "\n",
       "Angular offset of first hole [0 deg] ? ", Value(0.0)},
      {"Radius", Value(0.0), "lf", 0.5, "", "2.75\n", "Radius [0.5] ? ", Value(2.75)},
      {"", kInt0, "d", 5, "", "\n", " [5] ? ", Value(cf_int_t{5})},
      {"100% sure", kInt0, "d", 1, "%s", "\n", "100% sure [1 %s] ? ", Value(cf_int_t{1})},
      {"u", kInt0, "d", 1, "0123456789012345678901234567890123456789", "\n",
       "u [1 0123456789012345678901234567890123456789] ? ", Value(cf_int_t{1})},
      {"n", kInt0, "d\n", 5, "", "\n", "n [5\n] ? ", Value(cf_int_t{5})},
  };
  for (const auto& c : cases) expect_prompt(c);
}

// A number ends at the first character that cannot belong to it: 12abc gives 12, and 0x1A gives 0.
// Out of range, as 40000 beyond 32767 or 1e400, counts as no answer, while 1e-400 is too small to
// represent and is taken as 0.
TEST(Vin, TakesTheDefaultForAnAnswerWithoutAValue) {
  const PromptCase cases[] = {
      {"n", kInt0, "d", 5, "", "12abc\n", "n [5] ? ", Value(cf_int_t{12})},
      {"n", kInt0, "d", 5, "", "abc\n", "n [5] ? ", Value(cf_int_t{5})},
      {"n", kInt0, "d", 5, "", "  7\n", "n [5] ? ", Value(cf_int_t{7})},
      {"n", kInt0, "d", 5, "", "   \n", "n [5] ? ", Value(cf_int_t{5})},
      {"n", kInt0, "d", 5, "", "40000\n", "n [5] ? ", Value(cf_int_t{5})},
      {"n", kInt0, "d", 5, "", "0x1A\n", "n [5] ? ", Value(cf_int_t{0})},
      {"n", kInt0, "d", 5, "", "", "n [5] ? ", Value(cf_int_t{5})},  // end of input
      {"r", Value(0.0), "lf", 1, "", "inf\n", "r [1] ? ", Value(1.0)},
      {"r", Value(0.0), "lf", 1, "", "nan\n", "r [1] ? ", Value(1.0)},
      {"r", Value(0.0), "lf", 1, "", "1e400\n", "r [1] ? ", Value(1.0)},
      {"r", Value(0.0), "lf", 1, "", "-0\n", "r [1] ? ", Value(-0.0)},
      {"r", Value(0.0), "lf", 1, "", "1e-400\n", "r [1] ? ", Value(0.0)},
      {"f", Value(0.0f), "f", 0.1, "", "x\n", "f [0.1] ? ", Value(0.1f)},
  };
  for (const auto& c : cases) expect_prompt(c);
}

// Integer defaults lose their fraction and then keep the low bits: 70000 - 65536 = 4464, and -1
// gives 65535 in an unsigned 16-bit class. The short that starts at -1 has all bits set, so ending
// at exactly 300, which needs both bytes, shows that the full width is stored.
TEST(Vin, ConvertsTheDefaultToTheClassesType) {
  const PromptCase cases[] = {
      {"", kInt0, "d", 2.9, "", "\n", " [2] ? ", Value(cf_int_t{2})},
      {"", kInt0, "d", -2.9, "", "\n", " [-2] ? ", Value(cf_int_t{-2})},
      {"", Value(cf_ushort_t{0}), "hu", -1.0, "", "\n", " [65535] ? ",
       Value(cf_ushort_t{65535})},
      {"", Value(cf_short_t{0}), "hd", 70000.0, "", "\n", " [4464] ? ",
       Value(cf_short_t{4464})},
      {"", Value(cf_short_t{-1}), "hd", 300, "", "\n", " [300] ? ",
       Value(cf_short_t{300})},
      {"", Value(cf_char_t{'x'}), "c", -1.0, "", "\n", " [\xff] ? ",
       Value(cf_char_t{-1})},
      {"", Value(cf_uint_t{0}), "u", -1.0, "", "\n", " [65,535] ? ",
       Value(cf_uint_t{65535})},
      {"", Value(cf_ulong_t{0}), "lu", -1.0, "", "\n", " [4,294,967,295] ? ",
       Value(cf_ulong_t{4294967295u})},
      {"", Value(cf_long_t{0}), "ld", 1e300, "", "\n", " [0] ? ", Value(cf_long_t{0})},
  };
  for (const auto& c : cases) expect_prompt(c);
}

// For a text the old content is the default; the number and units passed along are not shown. Of
// 100 typed characters 39 are stored, and three blanks count as an answer.
TEST(Vin, ReadsCharactersAndTexts) {
  const PromptCase cases[] = {
      {"c", Value(cf_char_t{0}), "c", 'n', "", " y\n", "c [n] ? ", Value(cf_char_t{' '})},
      {"c", Value(cf_char_t{0}), "c", 'n', "", "yes\n", "c [n] ? ",
       Value(cf_char_t{'y'})},
      {"c", Value(cf_char_t{0}), "c", 'n', "", "\n", "c [n] ? ", Value(cf_char_t{'n'})},
      {"c", Value(cf_char_t{'q'}), "c", 0, "", "\n", "c [] ? ", Value(cf_char_t{0})},
      {"s", Value("old"), "s", 5, "units", "new\n", "s [old] ? ", Value("new")},
      {"s", Value("old"), "s", 5, "", "   \n", "s [old] ? ", Value("   ")},
      {"s", Value("old"), "s", 5, "", "\n", "s [old] ? ", Value("old")},
      {"s", Value("old"), "s", 5, "", "", "s [old] ? ", Value("old")},
      {"s", Value("old"), "s", 5, "", std::string(100, 'z') + "\n", "s [old] ? ",
       Value(std::string(39, 'z').c_str())},
  };
  for (const auto& c : cases) expect_prompt(c);
}

// The default is shown in the form vpr gives it, but the scan takes no commas: 1,234 typed back
// stops at the comma and stores 1.
TEST(Vin, ScansWithTheConversionLetterOfTheSpecification) {
  const PromptCase cases[] = {
      {"", Value(0.0f), "%8.3e", 1.5, "", "2.5\n", " [1.5 E0] ? ", Value(2.5f)},
      {"", kInt0, "d", 1234, "", "1,234\n", " [1,234] ? ", Value(cf_int_t{1})},
      {"", Value(0.0), "Lg", 1.5, "", "2.5\n", " [1.5] ? ", Value(2.5)},
      {"", Value(cf_long_t{0}), "8ld", 1, "", "-70000\n", " [       1] ? ",
       Value(cf_long_t{-70000})},
  };
  for (const auto& c : cases) expect_prompt(c);
}

TEST(Vin, RefusesASpecificationWithoutReadingALine) {
  const PromptCase cases[] = {
      {"n", kInt0, "x", 5, "", "8\n", "n [cf ERROR\nVIN ERROR\n", kInt0},
      {"n", kInt0, "%d items", 5, "", "8\n", "n [VIN ERROR\n", kInt0},
      {"n", kInt0, "%d %d", 5, "", "8\n", "n [VIN ERROR\n", kInt0},
      {"n", kInt0, nullptr, 5, "", "8\n", "n [cf ERROR\nVIN ERROR\n", kInt0},
      {nullptr, Value(0.0), nullptr, 5, nullptr, "8\n", " [cf ERROR\nVIN ERROR\n",
       Value(0.0)},
      {"n", Value::null(), "d", 5, "", "8\n", "n [VIN ERROR\n", Value::null()},
      {"r", Value::null(), "lf", 5, "mm", "8\n", "r [VIN ERROR\n", Value::null()},
      {"s", Value::null(), "s", 0, "", "text\n", "s [VIN ERROR\n", Value::null()},
      {"n", Value::null(), "x", 5, "", "8\n", "n [cf ERROR\nVIN ERROR\n", Value::null()},
  };
  for (const auto& c : cases) {
    expect_prompt(c);
    // expect_prompt keeps its console to itself, so the call is repeated on one whose unread input
    // can be examined.
    FakeConsole console(c.answers);
    Value variable = c.before;
    vin(console, c.label, variable.get(), c.spec, c.dflt, c.units);
    EXPECT_EQ(console.unread(), c.answers) << c.spec;
  }
}

// The first prompt uses up the only line; the other two find the input ended and store their
// defaults. No line end is written after a prompt, so the three run together.
TEST(Vin, AfterTheEndOfInputEveryPromptTakesItsDefault) {
  FakeConsole console("3\n");
  cf_int_t first = 0, second = 0;
  double third = 0;
  vin(console, "a", &first, "d", 1, "");
  vin(console, "b", &second, "d", 2, "");
  vin(console, "c", &third, "lf", 0.25, "mm");
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(third, 0.25);
  EXPECT_EQ(console.take_output(), "a [1] ? b [2] ? c [0.25 mm] ? ");
}

}  // namespace
}  // namespace valio
