#include "fit/pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/trig.h"
#include "fit/fit_testing.h"

namespace fit {
namespace {

using test_support::all_places;
using test_support::pattern_points;
using test_support::Scatter;

Circle circle_of(const std::vector<Measured>& points, double resolution) {
  const auto fitted = fit_circle(points, resolution);
  EXPECT_TRUE(std::holds_alternative<Circle>(fitted));
  return std::holds_alternative<Circle>(fitted) ? std::get<Circle>(fitted) : Circle{};
}

// Points at `degrees` on radius `radius` about (x, y).
std::vector<Measured> at_angles(const std::vector<double>& degrees, double radius = 50,
                                double x = 0, double y = 0) {
  std::vector<Measured> points;
  for (const double angle : degrees) {
    const double radians = angle * calc::kDegreeFactor;
    points.push_back({static_cast<int>(points.size()) + 1,
                      x + radius * calc::cosine(radians),
                      y + radius * calc::sine(radians)});
  }
  return points;
}

TEST(PatternTest, FindsTheLeastCountAndNamesTheMissingHoles) {
  const struct Case {
    const char* what;
    std::vector<double> degrees;
    int holes;
    double offset;
    std::vector<int> places;
    std::vector<int> missing;
  } kCases[] = {
      {"four of four", {0, 90, 180, 270}, 4, 0, {0, 1, 2, 3}, {}},
      {"in any order", {180, 270, 0, 90}, 4, 180, {0, 1, 2, 3}, {}},
      {"two of six gone", {0, 60, 180, 240}, 6, 0, {0, 1, 3, 4}, {3, 6}},
      {"clockwise order, counted counter-clockwise",
       {350, 320, 290, 260, 230, 200},
       12,
       350,
       {0, 11, 10, 9, 8, 7},
       {2, 3, 4, 5, 6, 7}},
      {"every other of twelve is six",
       {15, 75, 135, 195, 255, 315},
       6,
       15,
       {0, 1, 2, 3, 4, 5},
       {}},
      {"half of twelve in a row",
       {0, 30, 60, 90, 120, 150},
       12,
       0,
       {0, 1, 2, 3, 4, 5},
       {7, 8, 9, 10, 11, 12}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::vector<Measured> points = at_angles(c.degrees);
    const Circle circle = circle_of(points, 1e-9);
    const Pattern pattern = find_pattern(points, circle, 1e-6, std::nullopt);
    EXPECT_TRUE(pattern.fits);
    EXPECT_EQ(pattern.holes, c.holes);
    EXPECT_NEAR(pattern.offset, c.offset, 1e-9);
    EXPECT_EQ(pattern.places, c.places);
    EXPECT_EQ(pattern.missing, c.missing);
    EXPECT_FALSE(pattern.shared);
    for (const double d : pattern.distances) EXPECT_LT(d, 1e-9);
  }
}

TEST(PatternTest, ConfirmsNothingItCannotSupport) {
  const struct Case {
    const char* what;
    std::vector<Measured> points;
    double tolerance;
    std::optional<int> holes;
    bool fits;
    int expected_holes;
  } kCases[] = {
      // Points on a circle that no count within the search fits.
      {"not equally spaced", at_angles({0, 50, 170, 260, 300}), 1e-4, {}, false, 0},
      // A rectangle's corners lie on a circle, and at whole units they
      // are near a square's.
      {"rectangle 3 x 2 to whole units",
       {{1, 3, 2}, {2, -3, 2}, {3, -3, -2}, {4, 3, -2}},
       1,
       {},
       false,
       0},
      {"rectangle 30 x 20",
       {{1, 30, 20}, {2, -30, 20}, {3, -30, -20}, {4, 30, -20}},
       0.001,
       {},
       false,
       0},
      // Four of twelve: more than half missing, and no smaller count.
      {"more than half missing", at_angles({0, 90, 120, 210}), 1e-4, {}, false, 0},
      // A tolerance as wide as the spacing cannot tell places apart.
      {"tolerance beyond a quarter chord",
       at_angles({0, 90, 180, 270}, 1),
       0.4,
       {},
       false,
       0},
      // Four holes of six but a tolerance too coarse to rule out chance.
      {"fit by chance", at_angles({0, 61, 181, 239}), 2, {}, false, 0},
      // The count given: fits with one, not with another, nor with fewer
      // places than holes.
      {"count given", at_angles({0, 60, 180, 240}), 1e-4, 6, true, 6},
      {"another count given", at_angles({0, 60, 180, 240}), 1e-4, 8, false, 8},
      {"fewer places than holes", at_angles({0, 60, 180, 240}), 1e-4, 3, false, 3},
      {"twenty-four given, twenty missing", at_angles({0, 60, 180, 240}), 1e-4, 24, true,
       24},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Circle circle = circle_of(c.points, 1e-9);
    const Pattern pattern = find_pattern(c.points, circle, c.tolerance, c.holes);
    EXPECT_EQ(pattern.fits, c.fits);
    if (c.expected_holes != 0) {
      EXPECT_EQ(pattern.holes, c.expected_holes);
    }
    // Whatever the verdict, a pattern to show: its places and distances.
    EXPECT_EQ(pattern.places.size(), c.points.size());
    EXPECT_EQ(pattern.distances.size(), c.points.size());
  }
  const std::vector<Measured> points = at_angles({0, 60, 180, 240});
  const Pattern shared = find_pattern(points, circle_of(points, 1e-9), 1e-4, 3);
  ASSERT_TRUE(shared.shared);
  // 180 and 240 degrees both round to 240 with a step of 120.
  EXPECT_EQ(*shared.shared, (std::pair<int, int>{2, 3}));
}

// Positions disturbed by a scatter of sigma in each coordinate: the fitted
// centre and radius lie within five standard errors of the fit, sigma *
// sqrt(2 / m) for each coordinate of the centre and sigma / sqrt(m) for the
// radius, m holes spread evenly round the circle; the default tolerance
// confirms the count, and the holes left out are named.
TEST(PatternTest, ScatteredHolesStayWithinTheStatisticalBound) {
  const struct Case {
    calc::BoltCircle circle;
    double sigma;
    std::vector<int> left_out;  // places, from 0; hole 1 stays
  } kCases[] = {
      {{.holes = 6, .radius = 40, .angular_offset = 15, .x_offset = 100, .y_offset = -50},
       0.01,
       {}},
      {{.holes = 12, .radius = 50, .angular_offset = 0, .x_offset = 10, .y_offset = 20},
       0.02,
       {4}},
      {{.holes = 36, .radius = 75, .angular_offset = 359.5, .x_offset = -9000.25},
       0.005,
       {7, 30}},
      {{.holes = 360, .radius = 2000, .angular_offset = 123.45, .y_offset = 9999.99},
       0.05,
       {100, 101}},
  };
  for (const Case& c : kCases) {
    for (std::uint64_t seed = 1; seed <= 25; ++seed) {
      SCOPED_TRACE(testing::Message() << c.circle.holes << " holes, seed " << seed);
      Scatter scatter(seed);
      std::vector<int> places;
      for (int place = 0; place < c.circle.holes; ++place)
        if (std::find(c.left_out.begin(), c.left_out.end(), place) == c.left_out.end())
          places.push_back(place);
      std::vector<Measured> points = pattern_points(c.circle, places);
      for (Measured& point : points) {
        point.x += c.sigma * scatter.normal();
        point.y += c.sigma * scatter.normal();
      }
      const double m = static_cast<double>(points.size());
      const Circle circle = circle_of(points, 1e-4);
      EXPECT_LE(std::fabs(circle.x - c.circle.x_offset), 5 * c.sigma * std::sqrt(2 / m));
      EXPECT_LE(std::fabs(circle.y - c.circle.y_offset), 5 * c.sigma * std::sqrt(2 / m));
      EXPECT_LE(std::fabs(circle.radius - c.circle.radius), 5 * c.sigma / std::sqrt(m));

      const Tolerance tolerance = default_tolerance(circle, 1e-4);
      const Pattern pattern = find_pattern(points, circle, tolerance.value, std::nullopt);
      EXPECT_TRUE(pattern.fits);
      EXPECT_EQ(pattern.holes, c.circle.holes);
      std::vector<int> missing;
      for (const int place : c.left_out) missing.push_back(place + 1);
      EXPECT_EQ(pattern.missing, missing);
      // The offset within the angle of five standard errors of one hole's
      // place: sigma / radius / sqrt(m), in degrees.
      const double offset_bound =
          5 * c.sigma / c.circle.radius / std::sqrt(m) / calc::kDegreeFactor;
      double off = std::fabs(pattern.offset - c.circle.angular_offset);
      off = std::min(off, 360 - off);
      EXPECT_LE(off, offset_bound);
    }
  }
}

TEST(PatternTest, TheDefaultToleranceIsTheResidualOrTheResolution) {
  Circle circle;
  circle.residuals = {0.001, -0.001, 0.001, -0.001, 0.001};
  // sqrt(5e-6 / 2)
  EXPECT_DOUBLE_EQ(default_tolerance(circle, 1e-4).sigma, std::sqrt(2.5e-6));
  EXPECT_DOUBLE_EQ(default_tolerance(circle, 1e-4).value, 6 * std::sqrt(2.5e-6));
  EXPECT_EQ(default_tolerance(circle, 0.1).value, 0.1);
  circle.residuals = {0, 0, 0};
  EXPECT_EQ(default_tolerance(circle, 1e-4).value, 1e-4);
  EXPECT_EQ(default_tolerance(circle, 1e-4).sigma, 0);
}

}  // namespace
}  // namespace fit
