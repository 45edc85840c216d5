// Built with -mlong-double-64, beside the printer's own tests: this checks
// that the build gives what it claims.

#include <gtest/gtest.h>

#include <limits>

TEST(NarrowLongDouble, LongDoubleIsNoWiderThanDouble) {
  EXPECT_EQ(std::numeric_limits<long double>::digits,
            std::numeric_limits<double>::digits);
  EXPECT_EQ(std::numeric_limits<long double>::max_exponent,
            std::numeric_limits<double>::max_exponent);
}
