// The typed calls: what they print and store, and which form a call picks.
// The calls that must not compile are built by tests/checked_spec_test.cmake.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "testing/fake_console.h"
#include "valio/format_spec.h"
#include "valio/valio.h"

namespace valio {
namespace {

using test_support::FakeConsole;

// The rules that refuse a specification at run time hold at compile time.
static_assert(classify("lf") == CF_DOUBLE);
static_assert(classify("%d items") == CF_STRING);
static_assert(classify("hx") == -3);
static_assert(complete("8ld", CF_LONG).has_value());
static_assert(complete("No. %5d", CF_INT)->before == "No. ");
static_assert(!complete("%d %d", CF_INT));
static_assert(!complete("%d items", CF_STRING));
static_assert(!complete("lf cm", classify("lf cm")));

// A variable of a type in no class has no typed call. A pointer to a type of
// a class has one, which checks a literal specification; a pointer to a type
// of no class has one too, where no literal fits; a void pointer has only the
// pointer call.
template <typename T>
concept has_vpr = requires(const T& value) {
  vpr("", value, "d");
};
template <typename T>
concept has_typed_vpr = requires(const T& value) {
  vpr<T>("", value, "d");
};
template <typename T>
concept has_runtime_vpr = requires(const T& value, const char* spec) {
  vpr("", value, spec);
};
static_assert(has_vpr<std::int16_t>);
static_assert(!has_vpr<long long>);
static_assert(!has_vpr<bool>);
static_assert(has_typed_vpr<std::int16_t*>);
static_assert(has_typed_vpr<const std::int16_t*>);
static_assert(has_typed_vpr<long long*>);
static_assert(!has_typed_vpr<void*>);
static_assert(!has_typed_vpr<const void*>);
static_assert(has_vpr<void*>);
static_assert(has_runtime_vpr<long long*>);
static_assert(has_runtime_vpr<void*>);

// What a pointer or an array points to decides its classes.
static_assert(checked_spec_detail::printed<double*> ==
              checked_spec_detail::bit(CF_DOUBLE));
static_assert(checked_spec_detail::printed<const char*> ==
              checked_spec_detail::bit(CF_STRING));
static_assert(checked_spec_detail::printed<char[40]> ==
              checked_spec_detail::bit(CF_STRING));
static_assert(checked_spec_detail::printed<const char**> == 0);
static_assert(checked_spec_detail::printed<long*> == 0);
static_assert(checked_spec_detail::read<double[3]> ==
              checked_spec_detail::bit(CF_DOUBLE));
static_assert(!checked_spec_detail::Readable<const double*>);
static_assert(!checked_spec_detail::Readable<const double&>);
static_assert(!checked_spec_detail::Readable<double>);  // a temporary
static_assert(checked_spec_detail::Readable<double&>);
static_assert(checked_spec_detail::Readable<double*>);

using Call = void (*)(Console&);

TEST(TypedVpr, PrintsEachTypeUnderTheClassesItFits) {
  const struct {
    const char* call;
    Call print;
    const char* printed;
  } cases[] = {
      {"signed char c", [](Console& c) { vpr(c, "C", cf_char_t{'A'}, "c"); }, "C = A"},
      {"const char* s",
       [](Console& c) {
         const char* const name = "Ada";
         vpr(c, "Name", name, "s");
       },
       "Name = Ada"},
      {"char array %-5s|",
       [](Console& c) {
         const char name[] = "Ada";
         vpr(c, "Name", name, "%-5s|");
       },
       "Name = Ada  |"},
      {"int16 d", [](Console& c) { vpr(c, "Holes", std::int16_t{1234}, "d"); },
       "Holes = 1,234"},
      {"int16 hd", [](Console& c) { vpr(c, "Holes", std::int16_t{-1234}, "hd"); },
       "Holes = -1234"},
      {"uint16 u", [](Console& c) { vpr(c, "", std::uint16_t{65535}, "u"); }, "65,535"},
      {"uint16 %07hu", [](Console& c) { vpr(c, "", std::uint16_t{65535}, "%07hu"); },
       "0065535"},
      {"int32 ld", [](Console& c) { vpr(c, "", std::int32_t{-1234567}, "ld\n"); },
       "-1,234,567\n"},
      {"uint32 lu", [](Console& c) { vpr(c, "", std::uint32_t{4000000000}, "lu"); },
       "4,000,000,000"},
      {"float f", [](Console& c) { vpr(c, "", 0.5f, "f"); }, "0.5"},
      {"double lf", [](Console& c) { vpr(c, "Radius", 0.5, "lf"); }, "Radius = 0.5"},
      {"double %8.2lf", [](Console& c) { vpr(c, "", 0.5, "%8.2lf"); }, "    0.50"},
      {"double le", [](Console& c) { vpr(c, "", 0.00047, "le A"); }, "470 E-6 A"},
      {"null label", [](Console& c) { vpr(c, nullptr, 0.5, "lf"); }, "0.5"},
      {"null const char* s",
       [](Console& c) {
         const char* const name = nullptr;
         vpr(c, "Name", name, "s");
       },
       "vpr ERROR\n"},
  };
  for (const auto& c : cases) {
    FakeConsole console;
    c.print(console);
    EXPECT_EQ(console.take_output(), c.printed) << c.call;
  }
}

TEST(TypedVin, StoresIntoEachTypeWithTheClassesItFits) {
  FakeConsole console("7\n70000\n65535\n-2\nq\n0.25\n\nBob\n");
  std::int16_t holes = -1;
  vin(console, "Holes", holes, "d", 5.0, "");
  std::int32_t count = -1;
  vin(console, "Count", count, "ld", 5.0, "");
  std::uint16_t mask = 0;
  vin(console, "Mask", mask, "hu", 1.0, "");
  std::int16_t offset = 0;
  vin(console, "Offset", offset, "hd", 1.0, "mm");
  cf_char_t key = 0;
  vin(console, "Key", key, "c", 65.0, "");
  float ratio = 0.0f;
  vin(console, "Ratio", ratio, "f", 0.5, "");
  double radius = 0.0;
  vin(console, "Radius", radius, "lf", 1.5, "m");
  char name[40] = "Ada";
  vin(console, "Name", name, "s", 0.0, "");

  EXPECT_EQ(console.take_output(),
            "Holes [5] ? Count [5] ? Mask [1] ? Offset [1 mm] ? Key [A] ? "
            "Ratio [0.5] ? Radius [1.5 m] ? Name [Ada] ? ");
  EXPECT_EQ(holes, 7);
  EXPECT_EQ(count, 70000);  // the pointer call with "d" would store 16 bits
  EXPECT_EQ(mask, 65535);
  EXPECT_EQ(offset, -2);
  EXPECT_EQ(key, 'q');
  EXPECT_EQ(ratio, 0.25f);
  EXPECT_EQ(radius, 1.5);
  EXPECT_STREQ(name, "Bob");
}

TEST(TypedCalls, NullLabelAndUnitsCountAsEmpty) {
  FakeConsole console("\n");
  double radius = 0.0;
  vin(console, nullptr, radius, "lf", 2.0, nullptr);
  vpr(console, nullptr, radius, "lf");
  EXPECT_EQ(console.take_output(), " [2] ? 2");

  // The pointer calls treat them alike.
  FakeConsole pointer_console("\n");
  vin(pointer_console, nullptr, &radius, "lf", 3.0, nullptr);
  vpr(pointer_console, nullptr, &radius, "lf");
  EXPECT_EQ(pointer_console.take_output(), " [3] ? 3");
}

TEST(TypedPointerCalls, PrintAndStoreWhatThePointerPointsTo) {
  FakeConsole console("70000\n2.5\nBob\n-3\n");
  std::int32_t count = 0;
  vin(console, "Count", &count, "ld", 5.0, "");
  double readings[2] = {0.0, 0.0};
  vin(console, "First", readings, "lf", 1.0, "mm");
  char buffer[40] = "Ada";
  char* const name = buffer;
  vin(console, "Name", name, "s", 0.0, "");
  std::int16_t offset = 0;
  std::int16_t* const target = &offset;
  vin(console, "Offset", target, "hd", 1.0, "");
  EXPECT_EQ(console.take_output(),
            "Count [5] ? First [1 mm] ? Name [Ada] ? Offset [1] ? ");
  EXPECT_EQ(count, 70000);
  EXPECT_EQ(readings[0], 2.5);
  EXPECT_EQ(readings[1], 0.0);
  EXPECT_STREQ(buffer, "Bob");
  EXPECT_EQ(offset, -3);

  const double* const fixed = &readings[0];
  vpr(console, "First", fixed, "%.2lf|");
  vpr(console, "Count", &count, "ld|");
  vpr(console, "Name", name, "s|");
  const cf_char_t key = 'k';
  vpr(console, "Key", &key, "c");
  EXPECT_EQ(console.take_output(), "First = 2.50|Count = 70,000|Name = Bob|Key = k");
}

TEST(PointerCalls, VoidPointersAndRuntimeSpecificationsAreCheckedWhenTheyRun) {
  FakeConsole console("7\n");
  // A void pointer takes the pointer call, which reads the class's width:
  // "d" takes 16 bits of this 32-bit variable, as it always has.
  std::int32_t wide = 70000;
  const void* const raw = &wide;
  vpr(console, "v", raw, "d");
  EXPECT_EQ(console.take_output(), "v = 4,464");

  // A specification chosen at run time goes with the pointer call too, and
  // is refused when the call runs.
  std::string chosen = "%d %d";
  std::int16_t n = 1;
  vpr(console, "n", &n, chosen.c_str());
  vpr(console, "n", &n, RuntimeSpec("%d %d"));
  chosen = "hd";
  vin(console, "N", &n, chosen.c_str(), 5.0, "");
  EXPECT_EQ(console.take_output(), "vpr ERROR\nvpr ERROR\nN [5] ? ");
  EXPECT_EQ(n, 7);
  vin(console, "N", &n, RuntimeSpec("%s%n"), 5.0, "");
  EXPECT_EQ(console.take_output(), "N [VIN ERROR\n");
  EXPECT_EQ(n, 7);

  // So does a text with a specification chosen at run time.
  char name[40] = "Ada";
  const char* const text_spec = "%.2s";
  vpr(console, "Name", name, text_spec);
  const char* const text = name;
  vpr(console, "", text, text_spec);
  EXPECT_EQ(console.take_output(), "Name = AdAd");
}

}  // namespace
}  // namespace valio
