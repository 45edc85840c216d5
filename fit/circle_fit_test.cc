#include "fit/circle_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>
#include <vector>

#include "fit/fit_testing.h"

namespace fit {
namespace {

using test_support::all_places;
using test_support::pattern_points;
using test_support::Scatter;

double sum_of_squares(const std::vector<Measured>& points, double x, double y, double r) {
  double sum = 0;
  for (const Measured& p : points) {
    const double d = std::hypot(p.x - x, p.y - y) - r;
    sum += d * d;
  }
  return sum;
}

TEST(CircleFitTest, IsExactForExactPoints) {
  const struct Case {
    calc::BoltCircle circle;
    std::vector<int> places;
  } kCases[] = {
      {{.holes = 3, .radius = 1}, {0, 1, 2}},
      {{.holes = 8, .radius = 2.5, .angular_offset = 22.5, .x_offset = -1},
       all_places(8)},
      // Small circles far from the origin: the centring keeps their digits.
      {{.holes = 6,
        .radius = 0.1,
        .angular_offset = 7,
        .x_offset = 9999.99,
        .y_offset = -9999.99},
       all_places(6)},
      {{.holes = 360, .radius = 5000, .angular_offset = 359.99, .y_offset = 1e4},
       all_places(360)},
      // A short arc: a quarter of the circle, and three holes close together.
      {{.holes = 36, .radius = 40, .angular_offset = 100, .x_offset = 3},
       {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {{.holes = 360, .radius = 75, .angular_offset = 10, .y_offset = -20}, {0, 1, 2}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.circle.holes << " holes, radius " << c.circle.radius);
    const std::vector<Measured> points = pattern_points(c.circle, c.places);
    const auto fitted = fit_circle(points, 1e-12);
    ASSERT_TRUE(std::holds_alternative<Circle>(fitted));
    const Circle& circle = std::get<Circle>(fitted);
    const double scale =
        c.circle.radius + std::fabs(c.circle.x_offset) + std::fabs(c.circle.y_offset);
    // Near points, near the best the doubles of the points allow.
    const double allowed = 1e-12 * scale * (c.places.size() <= 3 ? 1e3 : 1);
    EXPECT_NEAR(circle.x, c.circle.x_offset, allowed);
    EXPECT_NEAR(circle.y, c.circle.y_offset, allowed);
    EXPECT_NEAR(circle.radius, c.circle.radius, allowed);
    ASSERT_EQ(circle.residuals.size(), points.size());
    for (const double r : circle.residuals) EXPECT_NEAR(r, 0, allowed);
  }
}

TEST(CircleFitTest, MinimisesTheDistancesNotTheAlgebraicError) {
  // Noisy points on a third of a circle, where the algebraic fit alone is
  // biased towards a smaller circle: the geometric fit is the minimum of
  // the squared distances, which no small move of centre or radius lowers.
  Scatter scatter(5);
  std::vector<Measured> points;
  for (int i = 0; i < 40; ++i) {
    const double angle = (20 + 3 * i) * calc::kDegreeFactor;
    points.push_back({i + 1, 10 + 30 * std::cos(angle) + 0.3 * scatter.normal(),
                      -5 + 30 * std::sin(angle) + 0.3 * scatter.normal()});
  }
  const auto fitted = fit_circle(points, 1e-4);
  ASSERT_TRUE(std::holds_alternative<Circle>(fitted));
  const Circle& c = std::get<Circle>(fitted);
  const double best = sum_of_squares(points, c.x, c.y, c.radius);
  for (const double step : {1e-3, 1e-5}) {
    for (int move = 0; move < 6; ++move) {
      const double dx = move == 0 ? step : move == 1 ? -step : 0;
      const double dy = move == 2 ? step : move == 3 ? -step : 0;
      const double dr = move == 4 ? step : move == 5 ? -step : 0;
      EXPECT_GT(sum_of_squares(points, c.x + dx, c.y + dy, c.radius + dr), best)
          << "move " << move << " by " << step;
    }
  }
  double squares = 0;
  for (const double r : c.residuals) squares += r * r;
  EXPECT_NEAR(squares, best, best * 1e-9);
  EXPECT_NEAR(c.rms, std::sqrt(best / 40), 1e-12);
}

TEST(CircleFitTest, RefusesWhatIsNoCircle) {
  const struct Case {
    const char* what;
    std::vector<Measured> points;
    double resolution;
    CircleError::Kind kind;
    int first_line = 0, second_line = 0;
  } kCases[] = {
      {"none", {}, 1e-4, CircleError::kTooFew},
      {"two", {{1, 0, 0}, {2, 1, 1}}, 1e-4, CircleError::kTooFew},
      {"a point twice",
       {{1, 0, 0}, {3, 1, 1}, {4, 2, 0}, {7, 1, 1}},
       1e-4,
       CircleError::kCoincident,
       3,
       7},
      {"one point thrice",
       {{2, 5, 5}, {3, 5, 5}, {4, 5, 5}},
       1e-4,
       CircleError::kCoincident,
       2,
       3},
      {"on a line",
       {{1, 0, 0}, {2, 1, 1}, {3, 2, 2}, {4, -7, -7}},
       1e-4,
       CircleError::kCollinear},
      {"on a line within the resolution",
       {{1, 0, 0}, {2, 1, 0.00004}, {3, 2, 0}, {4, 3, -0.00002}},
       1e-4,
       CircleError::kCollinear},
      {"on an axis", {{1, 0, 0}, {2, 0, 1}, {3, 0, 2.5}}, 1e-4, CircleError::kCollinear},
      // Off the line by more than the resolution, but on a circle of radius
      // about 1.25e17.
      {"nearly on a line",
       {{1, -500000, 0}, {2, 0, 0.000001}, {3, 500000, 0}},
       1e-6,
       CircleError::kCollinear},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const auto fitted = fit_circle(c.points, c.resolution);
    ASSERT_TRUE(std::holds_alternative<CircleError>(fitted));
    const CircleError& error = std::get<CircleError>(fitted);
    EXPECT_EQ(error.kind, c.kind);
    EXPECT_EQ(error.first_line, c.first_line);
    EXPECT_EQ(error.second_line, c.second_line);
  }
  // Just off the line by more than the resolution's half: a circle, if a
  // large one.
  const std::vector<Measured> arc = {{1, 0, 0}, {2, 1, 0.0001}, {3, 2, 0}};
  const auto fitted = fit_circle(arc, 1e-4);
  ASSERT_TRUE(std::holds_alternative<Circle>(fitted));
  EXPECT_NEAR(std::get<Circle>(fitted).radius, 5000, 1e-3);
}

}  // namespace
}  // namespace fit
