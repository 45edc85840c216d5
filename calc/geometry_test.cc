#include "calc/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace calc {
namespace {

std::string fixed4(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

TEST(Geometry, DegreeFactorIsPiRoundedTo13DecimalsOver180) {
  EXPECT_EQ(kDegreeFactor, static_cast<double>(3.1415926535898L / 180.0L));
  EXPECT_GT(kDegreeFactor, 0.017453292519943295);  // pi / 180
}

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
  EXPECT_EQ(layout({2, 1.0, 2.0}).spacing, 0.0);
  // One hole: the half angle of 180 degrees has a slightly negative sine.
  EXPECT_LT(layout({1, 1.0, 0.5}).spacing, -0.5);
  EXPECT_LT(layout({1, 1.0, 0.0}).spacing, 0.0);
}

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
  EXPECT_EQ(hole(circle, l, 3).angle, 620.0);
}

TEST(Geometry, OffsetsMoveTheCentre) {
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
  for (const auto& c : cases)
    EXPECT_EQ(finite(c.circle, layout(c.circle)), c.finite) << c.circle.radius;
}

}  // namespace
}  // namespace calc
