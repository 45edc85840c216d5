// The conversions that valio formats with std::to_chars against snprintf: for
// random values and precisions the bytes must be the same.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

#include "valio/format_spec.h"
#include "valio/valio.h"

namespace valio {
namespace {

// The test suite compares a hundredth of the values for each form that the
// bench build compares (bench/measure.sh runs it).
#ifndef TO_CHARS_DIFFERENTIAL_VALUES
#define TO_CHARS_DIFFERENTIAL_VALUES 100'000
#endif
constexpr long kValuesPerForm = TO_CHARS_DIFFERENTIAL_VALUES;

// Room for the longest text of any accepted conversion.
constexpr std::size_t kTextSize = 520;

Conversion completed_conversion(const std::string& spec, signed char cls) {
  const auto format = complete(spec, cls);
  EXPECT_TRUE(format.has_value()) << spec;
  return format ? format->conversion : Conversion{};
}

// What format_argument writes for `spec`, and what snprintf writes.
template <typename Argument>
void expect_snprintf_text(const Conversion& conversion, const std::string& spec,
                          Argument argument, int& mismatches) {
  char fast[kTextSize];
  char reference[kTextSize];
  const std::size_t length = format_argument(conversion, argument, fast, sizeof fast);
  int reference_length =
      std::snprintf(reference, sizeof reference, spec.c_str(), argument);
  if constexpr (std::is_floating_point_v<Argument>) {
    // Some C libraries (mingw-w64's) drop the sign of a negative NaN, which
    // valio prints as glibc does, "-nan", on every host.
    if (std::isnan(argument) && std::signbit(argument) && reference[0] != '-' &&
        reference_length + 1 < static_cast<int>(sizeof reference)) {
      std::memmove(reference + 1, reference,
                   static_cast<std::size_t>(reference_length) + 1);
      reference[0] = '-';
      ++reference_length;
    }
  }
  if (std::string_view(fast, length) ==
      std::string_view(reference, static_cast<std::size_t>(reference_length)))
    return;
  if (++mismatches <= 20) {
    ADD_FAILURE() << spec << " of " << std::hexfloat << argument << ": \""
                  << std::string_view(fast, length) << "\", snprintf \"" << reference
                  << '"';
  }
}

// Doubles of the kinds that decide the digits: short decimals as operators
// type them, exact binary halves (ties at some number of places), values
// around powers of ten (where the exponent carries), random values of every
// magnitude, random bit patterns (subnormals, infinities, NaN of both signs
// included), and ratios of small integers, whose digits run on.
double random_double(std::mt19937_64& random) {
  std::uniform_int_distribution<std::int64_t> digits(0, 999'999'999);
  const double sign = random() % 2 == 0 ? 1.0 : -1.0;
  switch (random() % 6) {
    case 0:
      return sign * static_cast<double>(digits(random)) /
             std::pow(10.0, static_cast<double>(random() % 12));
    case 1:
      return sign * static_cast<double>(2 * (digits(random) % 1'000'000) + 1) /
             std::ldexp(1.0, 1 + static_cast<int>(random() % 40));
    case 2:
      return sign * std::pow(10.0, static_cast<double>(random() % 60) - 30.0) *
             (1.0 + (static_cast<double>(random() % 2001) - 1000.0) * 1e-12);
    case 3:
      return sign * std::uniform_real_distribution<double>(1.0, 10.0)(random) *
             std::pow(10.0, static_cast<double>(random() % 640) - 320.0);
    case 4:
      return std::bit_cast<double>(random());
    default:
      return sign * static_cast<double>(1 + random() % 100) /
             static_cast<double>(1 + random() % 30);
  }
}

// Mostly the precisions that a double's digits run to, now and then any up to
// the largest accepted.
int random_precision(std::mt19937_64& random) {
  if (random() % 4 != 0) return static_cast<int>(random() % 18);
  return static_cast<int>(random() % (Conversion::kMaxField + 1));
}

void expect_floating_form(const char* length, char letter, Formatter formatter,
                          std::uint64_t seed) {
  std::mt19937_64 random(seed);
  int mismatches = 0;
  const signed char cls = *length == 'l' ? CF_DOUBLE : CF_FLOAT;
  Conversion conversions[Conversion::kMaxField + 1];
  std::string specs[Conversion::kMaxField + 1];
  for (int precision = 0; precision <= Conversion::kMaxField; ++precision) {
    specs[precision] = "%." + std::to_string(precision) + length + letter;
    conversions[precision] = completed_conversion(specs[precision], cls);
    ASSERT_EQ(conversions[precision].formatter, formatter) << specs[precision];
  }
  for (long i = 0; i < kValuesPerForm; ++i) {
    const int precision = random_precision(random);
    const double value = cls == CF_FLOAT
                             ? double{static_cast<float>(random_double(random))}
                             : random_double(random);
    expect_snprintf_text(conversions[precision], specs[precision], value, mismatches);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ToCharsDifferential, FixedGivesTheBytesOfSnprintf) {
  expect_floating_form("", 'f', Formatter::kFixed, 1);
  expect_floating_form("l", 'f', Formatter::kFixed, 2);
}

TEST(ToCharsDifferential, ExponentGivesTheBytesOfSnprintf) {
  expect_floating_form("", 'e', Formatter::kScientific, 3);
  expect_floating_form("l", 'e', Formatter::kScientific, 4);
}

// Integers: random bit patterns, and small ones, which most values are.
template <typename Integer>
void expect_integer_form(const std::string& spec, signed char cls, std::uint64_t seed) {
  const Conversion conversion = completed_conversion(spec, cls);
  ASSERT_EQ(conversion.formatter, Formatter::kDecimal) << spec;
  std::mt19937_64 random(seed);
  int mismatches = 0;
  for (const Integer edge : {Integer{0}, std::numeric_limits<Integer>::min(),
                             std::numeric_limits<Integer>::max()})
    expect_snprintf_text(conversion, spec, edge, mismatches);
  for (long i = 0; i < kValuesPerForm; ++i) {
    const auto bits = random();
    const auto value = static_cast<Integer>(i % 2 == 0 ? bits : bits % 20'000);
    expect_snprintf_text(conversion, spec, value, mismatches);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ToCharsDifferential, DecimalGivesTheBytesOfSnprintf) {
  expect_integer_form<int>("%d", CF_INT, 5);
  expect_integer_form<long>("%ld", CF_LONG, 6);
  expect_integer_form<unsigned>("%u", CF_UINT, 7);
  expect_integer_form<unsigned long>("%lu", CF_ULONG, 8);
}

// The texts where to_chars and printf could part: the signs of zero and NaN,
// infinities, precision 0, exponents of two and three digits, ties, carries.
TEST(ToCharsDifferential, PinnedTextsOfTheEdges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* spec;
    double value;
    const char* text;
  } cases[] = {
      {"%.0lf", -0.0, "-0"},
      {"%.3lf", -0.0, "-0.000"},
      {"%.2lf", -0.001, "-0.00"},
      {"%.0le", -0.0, "-0e+00"},
      {"%.1le", 0.0, "0.0e+00"},
      {"%.4lf", nan, "nan"},
      {"%.4lf", -nan, "-nan"},
      {"%.2le", nan, "nan"},
      {"%.2le", -nan, "-nan"},
      {"%.4lf", inf, "inf"},
      {"%.0le", -inf, "-inf"},
      {"%.0lf", 0.5, "0"},
      {"%.0lf", 1.5, "2"},
      {"%.0lf", 2.5, "2"},
      {"%.2lf", 2.675, "2.67"},  // just below the half
      {"%.0lf", 9.5, "10"},
      {"%.0le", 25.0, "2e+01"},
      {"%.0le", 35.0, "4e+01"},
      {"%.1le", 9.96, "1.0e+01"},
      {"%.3le", 1.5e9, "1.500e+09"},
      {"%.0le", 1e-5, "1e-05"},
      {"%.2le", 1e100, "1.00e+100"},
      {"%.2le", 5e-324, "4.94e-324"},
      {"%.0lf", 1e22, "10000000000000000000000"},
      // The digits found without the general conversion: zeros that lead
      // them, the most decimals, the largest such digits, and the forms just
      // beyond, which the general conversion prints.
      {"%.6lf", 0.000123, "0.000123"},
      {"%.3lf", -0.0004, "-0.000"},
      {"%.3lf", -0.0005, "-0.001"},  // a bit more than the half
      {"%.1lf", 0.25, "0.2"},
      {"%.2lf", 1.0 / 3, "0.33"},
      {"%.22lf", 1e-7, "0.0000001000000000000000"},
      {"%.0lf", 4503599627370495.0, "4503599627370495"},
      {"%.1lf", 450359962737049.5, "450359962737049.5"},
      {"%.1lf", 450359962737050.0, "450359962737050.0"},
      {"%.23lf", 1e-7, "0.00000010000000000000000"},
      {"%.20lf", 0.1, "0.10000000000000000555"},
  };
  int mismatches = 0;
  for (const auto& c : cases) {
    char text[kTextSize];
    const Conversion conversion = completed_conversion(c.spec, CF_DOUBLE);
    const std::size_t length = format_argument(conversion, c.value, text, sizeof text);
    EXPECT_EQ(std::string_view(text, length), c.text) << c.spec;
    expect_snprintf_text(conversion, c.spec, c.value, mismatches);
  }
  EXPECT_EQ(mismatches, 0);
}

// What the fast path does not serve stays with snprintf, and a text too long
// for the room is cut as snprintf cuts it.
TEST(ToCharsDifferential, OtherFormsAndShortRoomAsSnprintf) {
  const struct {
    const char* spec;
    double value;
    const char* text;
  } cases[] = {
      {"%lf", 0.5, "0.500000"},
      {"%8.3lf", 0.5, "   0.500"},
      {"%+.2le", 1.0, "+1.00e+00"},
      {"%.3lE", 1.0, "1.000E+00"},
      {"%.2lF", -std::numeric_limits<double>::infinity(), "-INF"},
      {"%.3lg", 1234.0, "1.23e+03"},
  };
  for (const auto& c : cases) {
    char text[kTextSize];
    const Conversion conversion = completed_conversion(c.spec, CF_DOUBLE);
    EXPECT_EQ(conversion.formatter, Formatter::kPrintf) << c.spec;
    const std::size_t length = format_argument(conversion, c.value, text, sizeof text);
    EXPECT_EQ(std::string_view(text, length), c.text) << c.spec;
  }

  char room[6];
  const Conversion fixed = completed_conversion("%.4lf", CF_DOUBLE);
  EXPECT_EQ(format_argument(fixed, 123.25, room, sizeof room), 5u);
  EXPECT_STREQ(room, "123.2");
  const Conversion decimal = completed_conversion("%ld", CF_LONG);
  EXPECT_EQ(format_argument(decimal, -1234567L, room, sizeof room), 5u);
  EXPECT_STREQ(room, "-1234");
}

}  // namespace
}  // namespace valio
