/*
 * Drives cf, ndec and vpr through a FakeConsole and checks their results and the exact text they
 * print. Table cases get a console of their own, so the text taken from it belongs to one call.
 * The tables go from classifying a specification, through counting decimals and printing, to the
 * engineering and grouping stages. The sweeps at the end print random bit patterns, parse the text
 * and compare the number read back with the original.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "testing/fake_console.h"
#include "testing/test_value.h"
#include "valio/valio.h"

namespace valio {
namespace {

using test_support::FakeConsole;
using test_support::Value;

// Only a negative class prints the error, and it is still returned as it is, so hx gives -3. A
// null specification counts as the empty one.
TEST(Cf, ReportsOnlySpecificationsWithoutAClass) {
  const struct {
    const char* spec;
    int cls;
    const char* printed;
  } cases[] = {
      {"d", CF_INT, ""},           {"lf", CF_DOUBLE, ""},  {"l", 1, ""},
      {"x", -1, "cf ERROR\n"},     {"", -1, "cf ERROR\n"}, {"hx", -3, "cf ERROR\n"},
      {nullptr, -1, "cf ERROR\n"},
  };
  for (const auto& c : cases) {
    FakeConsole console;
    EXPECT_EQ(cf(console, c.spec), c.cls) << c.spec;
    EXPECT_EQ(console.take_output(), c.printed) << c.spec;
  }
}

// The answer depends on the letter: 1234.5 needs four decimals under le, as 1.2345e+03, and 1200
// needs two significant digits under lg, as 1.2e+03. Ten can come back without the value being
// reached: 123456789012 under le is then 1.2345678901e+11, still 2 short.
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
    EXPECT_EQ(console.take_output(), "");
  }
}

// The pointers are null or refer to a single byte, so ndec must answer 0 without reading a float
// or double through them. A null value under lf prints nothing, because cf accepts that
// specification.
TEST(Ndec, ReadsNoValueForOtherClasses) {
  const cf_char_t one_byte = 1;
  const struct {
    const void* value;
    const char* spec;
    const char* printed;
  } cases[] = {
      {&one_byte, "d", ""},
      {&one_byte, "x", "cf ERROR\n"},
      {&one_byte, nullptr, "cf ERROR\n"},
      {nullptr, "lf", ""},
      {nullptr, "f", ""},
  };
  for (const auto& c : cases) {
    FakeConsole console;
    EXPECT_EQ(ndec(console, c.value, c.spec), 0) << c.value << " " << c.spec;
    EXPECT_EQ(console.take_output(), c.printed) << c.value << " " << c.spec;
  }
}

struct PrintCase {
  const char* label;
  Value value;
  const char* spec;
  const char* printed;
};

void expect_prints(const PrintCase& c) {
  FakeConsole console;
  vpr(console, c.label, c.value.get(), c.spec);
  EXPECT_EQ(console.take_output(), c.printed)
      << "label \"" << c.label << "\" value " << c.value << " spec \"" << c.spec << '"';
}

// In %8.3s the precision cuts the text to three characters before the width pads it, so five
// blanks come first. The lowest long is written as -2147483647 - 1 because 2147483648 does not fit
// a 32-bit int.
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

// Without a percent sign vpr uses the fewest decimals, so 8.2lf prints 0.5 and its width has no
// effect either. With one, %8.2lf keeps both and prints four blanks and 0.50; infinity is padded
// to the width as well.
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

// vpr adds a line end only when the specification has one and none of the three printed parts
// shows it. A text that ends its line, under a format that does so too, therefore prints both line
// ends.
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

// Two error lines mean that cf found no class; vpr ERROR alone means that the format or the null
// value was refused, as with lx. The label is missing throughout because vpr checks both before it
// writes the label.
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
      {"Label", Value(cf_int_t{5}), nullptr, "cf ERROR\nvpr ERROR\n"},
      {nullptr, Value(0.5), nullptr, "cf ERROR\nvpr ERROR\n"},
      {"Label", Value::null(), "d", "vpr ERROR\n"},
      {"Label", Value::null(), "lf", "vpr ERROR\n"},
      {"Label", Value::null(), "s", "vpr ERROR\n"},
      {"Label", Value::null(), "x", "cf ERROR\nvpr ERROR\n"},
  };
  for (const auto& c : cases) expect_prints(c);
}

// The text without its grouping commas.
std::string ungrouped(std::string text) {
  std::erase(text, ',');
  return text;
}

TEST(Vpr, PrintsTheLongestTextsWhole) {
  FakeConsole console;
  const double huge = 1e300;
  vpr(console, "", &huge, "lf");
  char whole[512];
  std::snprintf(whole, sizeof whole, "%.0f", huge);
  EXPECT_EQ(ungrouped(console.take_output()), whole);

  const double most = -std::numeric_limits<double>::max();
  vpr(console, "", &most, "%99.99lf");
  const std::string printed = console.take_output();
  std::snprintf(whole, sizeof whole, "%.99f", most);
  EXPECT_EQ(ungrouped(printed), whole);
  // The sign, 309 integer digits, (309 - 1) / 3 = 102 commas, the point and 99 decimals make 512
  // characters, more than the width of 99, so nothing is padded.
  EXPECT_EQ(printed.size(), 1 + 309 + 102 + 1 + 99u);
}

// Engineering notation and grouping, the stages after the conversion.

struct UnlabelledCase {
  Value value;
  const char* spec;
  const char* printed;
};

// `value` printed by vpr under `spec`, without a label.
std::string printed(const Value& value, const char* spec) {
  FakeConsole console;
  vpr(console, "", value.get(), spec);
  return console.take_output();
}

// The exponent moves in steps of three, so 4.7e-04 becomes 470 E-6. An e in the text around the
// number brings the stage in too, as in "lf deg". The float nearest to 12345.678 is
// 12345.677734375, hence 12.345677 where the double gives 12.345678.
TEST(Vpr, WritesExponentFormsInEngineeringNotation) {
  const UnlabelledCase cases[] = {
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

// Zero loses its sign, and infinity gets no exponent but keeps the text around it. Width, sign
// flag and precision have no effect here: %+12.3le gives 1.2345 E3, neither padded nor cut to
// three decimals.
TEST(Vpr, EngineeringNotationAtTheEdges) {
  const double inf = std::numeric_limits<double>::infinity();
  const UnlabelledCase cases[] = {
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
  EXPECT_NE(printed(Value(std::numeric_limits<double>::quiet_NaN()), "le").find("nan"),
            std::string::npos);
}

TEST(Vpr, GroupsOnlyTheClassesFromIntUp) {
  const UnlabelledCase cases[] = {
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
  std::string mantissa;
  int exponent;
};

Engineering parse_engineering(const std::string& text) {
  const auto marker = text.find(" E");
  EXPECT_NE(marker, std::string::npos) << text;
  std::string mantissa = text.substr(0, marker);
  std::erase(mantissa, ',');
  // Skips the blank and the E: in "12.5 E-3" the marker is at 4 and the exponent starts at 6.
  return {mantissa, std::atoi(text.c_str() + marker + 2)};
}

// Every finite value comes out as a mantissa from 1 to below 1000 times a
// power of ten that is a multiple of three, and gives the value back.
template <typename Floating, typename Bits>
void sweep_engineering(const char* spec, double relative_precision) {
  // The fixed seed gives the same values in each run, so a failing one comes up again.
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 20000; ++i) {
    // Random bits, rather than random numbers, spread the values over the whole exponent range,
    // both signs and the subnormals.
    const auto bits = static_cast<Bits>(random());
    Floating value;
    std::memcpy(&value, &bits, sizeof value);
    // Infinity prints without an exponent to parse, and the mantissa of zero is below 1.
    if (!std::isfinite(value) || value == 0) continue;
    const std::string text = printed(Value(value), spec);
    const Engineering e = parse_engineering(text);
    SCOPED_TRACE(text);
    EXPECT_EQ(e.exponent % 3, 0);
    const double mantissa = std::strtod(e.mantissa.c_str(), nullptr);
    EXPECT_GE(std::fabs(mantissa), 1.0);
    // Rounding may lift a mantissa such as 999.9999999999 to 1000, and only that spelling is
    // allowed. The comparison with '-' yields 1 or 0 and so skips a minus sign.
    if (std::fabs(mantissa) >= 1000) {
      EXPECT_EQ(e.mantissa.substr(e.mantissa[0] == '-'), "1000");
    }
    // The text read back whole, in double arithmetic only (no wider type, so
    // the check holds where long double is a double). The mantissa is within
    // 1e-9 of the exact one, relative to a mantissa of at least 1, plus the
    // rounding of a subnormal result.
    const std::string whole = e.mantissa + "e" + std::to_string(e.exponent);
    const double back = std::strtod(whole.c_str(), nullptr);
    // At a mantissa of 12.5 the first term allows 1e-9 / 12.5 = 8e-11 of the value;
    // relative_precision covers the rounding of the type.
    EXPECT_LE(std::fabs(back - value),
              (1e-9 / std::fabs(mantissa) + relative_precision) * std::fabs(value) +
                  std::numeric_limits<double>::denorm_min());
  }
}

TEST(Vpr, EngineeringSweepOverRandomDoubles) {
  sweep_engineering<double, std::uint64_t>("le", 0x1p-50);
}

// 2^-22 is twice the spacing of floats just above 1; the 2^-50 for doubles is four times theirs.
TEST(Vpr, EngineeringSweepOverRandomFloats) {
  sweep_engineering<float, std::uint32_t>("e", 0x1p-22);
}

}  // namespace
}  // namespace valio
