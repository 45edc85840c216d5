// Measurements for the fit's tests: points of the calculator's own geometry,
// and a seeded scatter that is the same on every host.
//
//   pattern_points({.holes = 8, .radius = 2.5}, {0, 1, 3})   -> holes 1, 2, 4
//   Scatter scatter(7); scatter.normal()                    -> N(0, 1) deviate

#ifndef FIT_FIT_TESTING_H_
#define FIT_FIT_TESTING_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "calc/geometry.h"
#include "fit/measurements.h"

namespace test_support {

using fit::Measured;

// The calculator's positions of `places` (from 0) of `circle`, numbered as
// lines 1, 2, ...
inline std::vector<Measured> pattern_points(const calc::BoltCircle& circle,
                                            const std::vector<int>& places) {
  std::vector<Measured> points;
  const calc::Layout layout = calc::layout(circle);
  for (const int place : places) {
    const calc::Hole hole = calc::hole(circle, layout, place);
    points.push_back({static_cast<int>(points.size()) + 1, hole.x, hole.y});
  }
  return points;
}

inline std::vector<int> all_places(int holes) {
  std::vector<int> places(static_cast<std::size_t>(std::max(holes, 0)));
  std::iota(places.begin(), places.end(), 0);
  return places;
}

// The engine's output is fixed by the standard; the deviates are made from
// it with arithmetic alone (the sum of twelve uniforms less six: mean 0,
// variance 1), so every host draws the same.
class Scatter {
 public:
  explicit Scatter(std::uint64_t seed) : engine_(seed) {}
  double uniform() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }
  double normal() {
    double sum = -6;
    for (int i = 0; i < 12; ++i) sum = sum + uniform();
    return sum;
  }
  std::uint64_t below(std::uint64_t limit) { return engine_() % limit; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace test_support

#endif  // FIT_FIT_TESTING_H_
