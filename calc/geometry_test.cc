/*
 * Checks the geometry against expected values, then compares two arithmetic types bit for bit. The
 * first tests compute a layout and pass it on to the hole formula, which takes its step from
 * there; where a sign near zero matters, they compare printed text. The later ones run the formula
 * templates directly over long double and soft_extended, and are skipped where long double has
 * another format. Their circles are a list of extremes plus 3000 random ones from a fixed seed.
 */
#include "calc/geometry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "calc/geometry_formulas.h"
#include "support/extended.h"

namespace calc {
namespace {

// Printing keeps the minus of a tiny negative value, "-0.0000", which a numeric comparison with
// 0.0 would not show for -0.0.
std::string fixed4(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

TEST(Geometry, DegreeFactorIsPiRoundedTo13DecimalsOver180) {
  EXPECT_EQ(kDegreeFactor, static_cast<double>(3.1415926535898L / 180.0L));
  // Pi rounded to 13 decimals lies above pi, by about 7e-15. The near-zero signs expected below
  // depend on this excess.
  EXPECT_GT(kDegreeFactor, 0.017453292519943295);  // pi / 180
}

// A negative count turns the step and the sine negative: for -4 the half angle is -45 degrees, so
// the spacing is 2 x -0.7071 - 0.5 = -1.9142.
TEST(Geometry, StepAndSpacing) {
  const struct {
    BoltCircle circle;
    double step;
    const char* spacing;
  } cases[] = {
      {{5, 1.0, 0.5}, 72.0, "0.6756"},    {{4, 1.0, 0.5}, 90.0, "0.9142"},
      {{-4, 1.0, 0.5}, -90.0, "-1.9142"}, {{8, 1.0, 0.5}, 45.0, "0.2654"},
      {{3, 0.0, 0.5}, 120.0, "-0.5000"},  {{1, 1.0, 0.0}, 360.0, "-0.0000"},
  };
  for (const auto& c : cases) {
    const Layout l = layout(c.circle);
    EXPECT_EQ(l.step, c.step) << c.circle.holes;
    EXPECT_EQ(fixed4(l.spacing), c.spacing) << c.circle.holes;
  }
}

TEST(Geometry, TouchingHolesDoNotOverlap) {
  // Six holes: 2 sin(30 degrees) lands just above 1 with this degree factor.
  const double six = layout({6, 1.0, 1.0}).spacing;
  EXPECT_GT(six, 0.0);
  EXPECT_LT(six, 1e-14);
  // Two holes have a half angle of 90 degrees, where the sine is flat: the factor's excess
  // vanishes in rounding, leaving exactly 2 - 2.
  EXPECT_EQ(layout({2, 1.0, 2.0}).spacing, 0.0);
  // One hole: the half angle of 180 degrees has a slightly negative sine.
  EXPECT_LT(layout({1, 1.0, 0.5}).spacing, -0.5);
  // With diameter 0 nothing but the sine is left to make the spacing negative.
  EXPECT_LT(layout({1, 1.0, 0.0}).spacing, 0.0);
}

// The factor carries each angle slightly past its axis: at 90 degrees X turns negative, at 180 Y
// does, and at 270 X is just above zero.
TEST(Geometry, RowsKeepTheSignOfNearZeroCoordinates) {
  const BoltCircle four{4, 1.0, 0.5};
  const Layout l = layout(four);
  const struct {
    int index;
    const char* angle;
    const char* x;
    const char* y;
  } rows[] = {
      {0, "0.0000", "1.0000", "0.0000"},
      {1, "90.0000", "-0.0000", "1.0000"},
      {2, "180.0000", "-1.0000", "-0.0000"},
      {3, "270.0000", "0.0000", "-1.0000"},
  };
  for (const auto& r : rows) {
    const Hole h = hole(four, l, r.index);
    EXPECT_EQ(h.number, r.index + 1);
    EXPECT_EQ(fixed4(h.angle), r.angle);
    EXPECT_EQ(fixed4(h.x), r.x) << r.index;
    EXPECT_EQ(fixed4(h.y), r.y) << r.index;
  }
}

TEST(Geometry, AnglesAreNotReduced) {
  const BoltCircle circle{4, 1.0, 0.5, 350.0};
  const Layout l = layout(circle);
  // 3 x 90 + 350 = 620, not 260.
  EXPECT_EQ(hole(circle, l, 3).angle, 620.0);
}

TEST(Geometry, OffsetsMoveTheCentre) {
  // Radius 0 removes the sine and cosine terms, so each hole must land exactly on the centre.
  const BoltCircle circle{4, 0.0, 0.5, 0.0, 2.5, -1.5};
  const Layout l = layout(circle);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(hole(circle, l, i).x, 2.5);
    EXPECT_EQ(hole(circle, l, i).y, -1.5);
  }
}

TEST(Geometry, FiniteFindsResultsBeyondTheRangeOfADouble) {
  const struct {
    BoltCircle circle;
    bool finite;
  } cases[] = {
      {{5, 1.0, 0.5}, true},
      {{2, 1e308, 0.5}, false},              // the spacing overflows
      {{4, 8e307, 0.0}, true},               // 2 x radius is kept at extended precision
      {{3, 1e308, 0.0, 0.0, 1e308}, false},  // a coordinate overflows
      {{32767, 1.0, 0.0, 1.7e308}, true},
  };
  // In the third-last of the overflow and range cases, the one with three holes, the spacing stays
  // finite at about 1.73e308, while hole 0 has X = 1e308 + 1e308; only the check of each hole can
  // find that.
  for (const auto& c : cases)
    EXPECT_EQ(finite(c.circle, layout(c.circle)), c.finite) << c.circle.radius;
}

// Rows that cancel to near zero: the sign of a tiny result survives rounding,
// and an exact cancellation is +0.
TEST(Geometry, NearZeroRowsKeepTheirSign) {
  // The step 360 / 22 is rounded to double, so 11 steps less 180 leave a tiny negative angle
  // instead of 0, and the sine passes its sign on to Y.
  const BoltCircle twenty_two{22, 1.0, 0.5, -180.0};
  // Indexes 108 and 268 add up to 376, so their angles mirror each other and the X offset nearly
  // cancels both. The two results still differ in their last bits: one is just below zero, the
  // other exactly zero.
  const BoltCircle offset{376, 0.438362, 0.001, 0.0, 0.10162114471157027, 0.0};
  const struct {
    const BoltCircle& circle;
    int index;
    const char* angle;
    const char* x;
    const char* y;
  } rows[] = {
      {twenty_two, 11, "-0.0000", "1.0000", "-0.0000"},
      {offset, 108, "103.4043", "-0.0000", "0.4264"},
      {offset, 268, "256.5957", "0.0000", "-0.4264"},
  };
  for (const auto& r : rows) {
    const Hole h = hole(r.circle, layout(r.circle), r.index);
    EXPECT_EQ(h.number, r.index + 1);
    EXPECT_EQ(fixed4(h.angle), r.angle) << r.circle.holes << " " << h.number;
    EXPECT_EQ(fixed4(h.x), r.x) << r.circle.holes << " " << h.number;
    EXPECT_EQ(fixed4(h.y), r.y) << r.circle.holes << " " << h.number;
  }
  // The text "0.0000" would also fit a tiny positive X; all bits zero proves it is exactly +0.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(hole(offset, layout(offset), 268).x), 0u);
}

// The formulas over long double and over soft_extended, where both are the
// x87 format: every step, spacing, angle and coordinate the same double.
class SoftAndNativeGeometry : public ::testing::Test {
 protected:
  // Skipping here keeps the test bodies from running at all.
  void SetUp() override {
    if (!support::kLongDoubleIsX87)
      GTEST_SKIP() << "long double is not the x87 format here";
  }

  // Comparing bits tells -0 from +0 and lets a NaN match an identical NaN, neither of which ==
  // does.
  static std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

  static void expect_same(const BoltCircle& circle) {
    const Layout native = formulas::layout<long double>(circle);
    const Layout soft = formulas::layout<support::soft_extended>(circle);
    ASSERT_EQ(bits(soft.step), bits(native.step)) << describe(circle);
    ASSERT_EQ(bits(soft.spacing), bits(native.spacing)) << describe(circle);
    // The absolute value makes negative counts compare holes too; for -32768 the index runs up to
    // 32767.
    for (int i = 0; i < std::abs(circle.holes); ++i) {
      const Hole n = formulas::hole<long double>(circle, native, i);
      const Hole s = formulas::hole<support::soft_extended>(circle, soft, i);
      ASSERT_EQ(s.number, n.number);
      ASSERT_EQ(bits(s.angle), bits(n.angle)) << describe(circle) << " hole " << i;
      ASSERT_EQ(bits(s.x), bits(n.x)) << describe(circle) << " hole " << i;
      ASSERT_EQ(bits(s.y), bits(n.y)) << describe(circle) << " hole " << i;
    }
  }

  // %a prints each double exactly in hexadecimal, so a failing circle can be rebuilt from the
  // message.
  static std::string describe(const BoltCircle& c) {
    char text[200];
    std::snprintf(text, sizeof text, "{%d, %a, %a, %a, %a, %a}", c.holes, c.radius,
                  c.hole_diameter, c.angular_offset, c.x_offset, c.y_offset);
    return text;
  }
};

TEST_F(SoftAndNativeGeometry, PinnedCircles) {
  // Besides the circles used above, these reach the ends of the count's range, overflow to
  // infinity, and subnormal doubles such as 1e-310, where rounding keeps fewer bits.
  const BoltCircle circles[] = {
      {4, 1.0, 0.5},
      {6, 1.0, 1.0},
      {1, 1.0, 0.5},
      {1, 1.0, 0.0},
      {-4, 1.0, 0.5},
      {22, 1.0, 0.5, -180.0},
      {376, 0.438362, 0.001, 0.0, 0.10162114471157027, 0.0},
      {2, 1e308, 0.5},
      {4, 8e307, 0.0},
      {3, 1e308, 0.0, 0.0, 1e308},
      {32767, 1.0, 0.0, 1.7e308},
      {32767, 5000.0, 0.5},
      {-32768, 1e-310, 4.9e-324, -1e-300, 1e-320, -4.9e-324},
  };
  // A failed ASSERT leaves only expect_same, so the remaining circles are still compared.
  for (const BoltCircle& c : circles) expect_same(c);
}

TEST_F(SoftAndNativeGeometry, RandomCircles) {
  std::mt19937_64 engine(376);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(engine);
  };
  // Magnitudes from tiny to huge, either sign, now and then zero.
  auto magnitude = [&]() {
    if (engine() % 16 == 0) return 0.0;
    // Drawing the exponent spreads values evenly over the decades from 1e-6 to 1e6; a plain
    // uniform draw would hardly ever fall below 1.
    const double m = std::pow(10.0, uniform(-6.0, 6.0));
    return engine() % 4 == 0 ? -m : m;
  };
  for (int n = 0; n < 3000; ++n) {
    BoltCircle c;
    // Counts run from 1 to 400 before the sign is chosen, never 0, because the step divides by the
    // count.
    c.holes = static_cast<valio::cf_int_t>(1 + engine() % 400);
    if (engine() % 8 == 0) c.holes = static_cast<valio::cf_int_t>(-c.holes);
    c.radius = magnitude();
    c.hole_diameter = magnitude();
    c.angular_offset = engine() % 4 == 0 ? 0.0 : uniform(-1000.0, 1000.0);
    c.x_offset = magnitude();
    c.y_offset = magnitude();
    // Centres that cancel some hole's coordinate: the rows near zero.
    if (engine() % 2 == 0) {
      const Layout l = formulas::layout<long double>(c);
      const int index =
          static_cast<int>(engine() % static_cast<unsigned>(std::abs(c.holes)));
      // Computed without centre offsets, this is the hole's bare position; its negation then
      // serves as the centre. The sum is formed before rounding to double, so it may leave a tiny
      // remainder rather than zero.
      const Hole h = formulas::hole<long double>(
          {c.holes, c.radius, 0.0, c.angular_offset}, l, index);
      c.x_offset = -h.x;
      c.y_offset = -h.y;
    }
    expect_same(c);
    // Stops at the first differing circle, since the ASSERT inside expect_same does not end this
    // loop.
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace calc
