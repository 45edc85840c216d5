// cf, ndec, vpr and vin allocate nothing: no operator new and no malloc, not
// even inside the C library's formatting and conversion.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

#include "testing/allocation_count.h"
#include "testing/test_value.h"
#include "valio/valio.h"

namespace valio {
namespace {

using test_support::AllocationCount;
using test_support::FixedConsole;
using test_support::Value;

// Counters are opened around real calls and must still read zero when the calls return. The first
// test shows that the counter notices allocations at all, because a blind counter would let the
// other tests pass. One table of specifications and values then feeds both the printing test and
// the prompting test. In each of these, the failure text and the console are made before the
// counter, so whatever they allocate stays out of the count.
#define SKIP_WITHOUT_COUNTING()                                               \
  if (!AllocationCount::available)                                            \
  GTEST_SKIP() << "allocations are counted only over glibc's allocator, and " \
                  "not under a sanitizer"

TEST(AllocationCount, SeesOperatorNewMallocAndTheCLibrarysOwn) {
  // GTEST_SKIP returns from the function it stands in, so the check is a macro; in a helper
  // function it would leave only the helper.
  SKIP_WITHOUT_COUNTING();
  {
    AllocationCount count;
    // The volatile pointer keeps the pair observable; a compiler may otherwise remove a new and
    // its matching delete.
    int* volatile number = new int(1);
    delete number;
    EXPECT_EQ(count.allocations(), 1);
    EXPECT_EQ(count.news(), 1);
    EXPECT_EQ(count.releases(), 1);
  }
  {
    AllocationCount count;
    void* volatile block = std::malloc(64);
    // Growing the block from 64 to 4096 bytes must not count as a second allocation or release,
    // even if realloc moves it.
    block = std::realloc(block, 4096);
    std::free(block);
    EXPECT_EQ(count.allocations(), 1);
    EXPECT_EQ(count.news(), 0);
    EXPECT_EQ(count.releases(), 1);
  }
  {
    AllocationCount count;
    // How many blocks a stream takes is the C library's affair, so the test asks for more than
    // none and for as many releases.
    std::FILE* const stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    std::fputs("x", stream);
    std::fclose(stream);
    EXPECT_GT(count.allocations(), 0);  // the stream and its buffer
    EXPECT_EQ(count.releases(), count.allocations());
  }
}

struct Case {
  const char* spec;
  Value value;
  // An empty text here means end of input at once, not an empty line, which is "\n".
  const char* answers;  // for vin
};

// Every class, short and full forms, the engineering and grouping stages, the
// longest texts, values without digits, and a specification without a class.
const Case kCases[] = {
    {"c", Value(cf_char_t{'A'}), "x\n"},
    {"s", Value("a text"), "another text\n"},
    {"%-30.3s|", Value("a text"), "\n"},
    {"hd", Value(cf_short_t{-5}), "300\n"},
    {"hu", Value(cf_ushort_t{200}), "abc\n"},
    {"d", Value(cf_int_t{1234}), "8\n"},
    {"u", Value(cf_uint_t{65535}), "40000\n"},
    {"ld", Value(cf_long_t{std::numeric_limits<cf_long_t>::min()}), "-7\n"},
    {"lu", Value(cf_ulong_t{4294967295u}), "\n"},
    {"No. %+08ld\n", Value(cf_long_t{1234567}), "1,234\n"},
    {"lf", Value(0.5), "2.75\n"},
    {"lf", Value(1.0 / 3), ""},
    {"lf", Value(-std::numeric_limits<double>::max()), "1e400\n"},
    {"%.99lf", Value(std::numeric_limits<double>::max()), "1e-400\n"},
    {"lf mm", Value(1234567.891), "  .5e1x\n"},
    {"lf deg", Value(1.5), "\n"},
    {"le", Value(0.00047), "123456789012\n"},
    {"lg", Value(1e-310), "0.000000000000000000000000000000000000001\n"},
    {"%12.4le", Value(-2.5e-5), "\n"},
    {"lf", Value(std::numeric_limits<double>::quiet_NaN()), "nan\n"},
    {"le", Value(-std::numeric_limits<double>::infinity()), "inf\n"},
    {"f", Value(0.1f), "0.1\n"},
    {"e", Value(12345.678f), "3.4e38\n"},
    {"G", Value(std::numeric_limits<float>::denorm_min()), "1e-46\n"},
    {"x", Value(cf_int_t{1}), "1\n"},
};

// The stream and the string may allocate, so this must run before a counter is opened.
std::string describe(const Case& c) {
  std::ostringstream text;
  text << '"' << c.spec << "\" " << c.value;
  return text.str();
}

TEST(Allocations, CfNdecAndVprAllocateNothing) {
  SKIP_WITHOUT_COUNTING();
  for (const Case& c : kCases) {
    const std::string where = describe(c);
    FixedConsole console;
    AllocationCount count;
    const signed char cls = cf(console, c.spec);
    if (cls == CF_FLOAT || cls == CF_DOUBLE) ndec(console, c.value.get(), c.spec);
    // The shortest result is "Label = A", 9 characters against the 8 of the label part; a refusal
    // prints "vpr ERROR" and a line end, which also passes the length check below.
    vpr(console, "Label", c.value.get(), c.spec);
    EXPECT_EQ(count.allocations(), 0) << where;
    EXPECT_EQ(count.releases(), 0) << where;
    // The value was printed (or refused).
    EXPECT_GT(console.written(), std::string_view("Label = ").size()) << where;
  }
}

TEST(Allocations, VinAllocatesNothingWhateverTheAnswer) {
  SKIP_WITHOUT_COUNTING();
  // A line far longer than any buffer, of digits that all count.
  static char long_answer[20'000];
  // Writes "0.", 19,980 zeros and "1e+19998". The 1 stands for 1e-19981, so the number is 1e17, in
  // range for float and double. The text takes 19,992 bytes with its NUL. It is formatted before
  // any counter exists.
  std::snprintf(long_answer, sizeof long_answer, "0.%0*d1e+19998\n", 19'980, 0);
  for (const Case& c : kCases) {
    for (const char* answers : {c.answers, static_cast<const char*>(long_answer)}) {
      const std::string where = describe(c) + " answer " + std::string(answers, 20);
      // vin stores through the pointer, and the table is const, so each answer starts from a fresh
      // copy.
      Value variable = c.value;
      FixedConsole console(answers);
      AllocationCount count;
      vin(console, "Prompt", variable.get(), c.spec, 5.0, "units");
      EXPECT_EQ(count.allocations(), 0) << where;
      EXPECT_EQ(count.releases(), 0) << where;
      // A refused specification still prints the opening "Prompt [" and then an error, so this
      // holds for the "x" row too.
      EXPECT_GT(console.written(), std::string_view("Prompt [").size()) << where;
    }
  }
}

}  // namespace
}  // namespace valio
