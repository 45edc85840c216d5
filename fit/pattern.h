// The equally spaced pattern on a fitted circle: the hole count, the angle of
// the first measured hole's position, each hole's place in the pattern and
// how far it lies from it.
//
// For a hole count n, the step is 360 / n degrees; hole i's place k_i is its
// angle from hole 1 over the step, rounded (hole 1 is place 0, the places
// count counter-clockwise); the offset is hole 1's angle plus the mean of
// the holes' angles from their places, which is least squares in the
// angles. The pattern fits when
//   - no two holes share a place,
//   - every hole lies within `tolerance` of its place (the distance between
//     the measured centre and the position on the fitted circle), and
//   - the tolerance is below a quarter of the chord between neighbouring
//     places: a larger one could not tell a hole's place from the next; and
//   - holes at random would not fit as well but by a chance of at most
//     kMostChance: the counts tried times (2 tolerance / chord)^(m - 2) for m
//     holes measured, since a hole at random lies within the tolerance of
//     some place by a chance of about 2 tolerance / chord, hole 1 sets the
//     places and the offset fitted frees about one more hole. Four corners
//     of a rectangle measured to whole units do not make a pattern.
// find_pattern takes the least n from the number of holes measured up to
// twice that (at most half of the holes missing) and kMostHoles; a given
// count is tried alone, any number of holes missing. When none fits, the
// pattern is the count with the least largest angular deviation as a part
// of its step, and `fits` is false.
//
//   holes at 0, 90, 180 and 270 degrees          -> 4 holes, none missing
//   holes at 0, 60, 180, 240 (120 and 300 gone)  -> 6 holes, places 0, 1, 3, 4,
//                                                   missing 3 and 6
//   rectangle 3 x 2's corners                    -> fits false
//
// Arithmetic: + - * / and sqrt on doubles, with calc::sine and calc::cosine;
// the same bits on every host.

#ifndef FIT_PATTERN_H_
#define FIT_PATTERN_H_

#include <optional>
#include <span>
#include <vector>

#include "fit/circle_fit.h"
#include "fit/measurements.h"

namespace fit {

// The largest chance that holes at random fit as well, for a pattern that
// fits.
inline constexpr double kMostChance = 1e-3;

struct Pattern {
  int holes = 0;
  double step = 0;    // degrees
  double offset = 0;  // degrees, [0, 360): hole 1's place
  bool fits = false;
  std::vector<int> places;   // of each measured hole, from 0
  std::vector<int> missing;  // hole numbers from 1 at hole 1's place, counting
                             // counter-clockwise
  // Each measured hole's distance from its place and its angle from it,
  // counter-clockwise positive, in degrees.
  std::vector<double> distances;
  std::vector<double> angular;
  double rms_distance = 0;
  double chord = 0;   // between neighbouring places
  double chance = 1;  // that holes at random fit as well
  // Two holes on one place, when they share one: indexes in the measurements.
  std::optional<std::pair<int, int>> shared;
};

// The tolerance taken when none is given: the larger of kSigmas times the
// circle's residual, sigma = sqrt(sum of squared radial residuals / (m - 3)),
// and `resolution`, a unit of the input's last decimal. Three holes leave no
// residual: sigma 0 and the resolution alone.
//   8 holes of a report (four decimals), residual 0.00003 -> 0.00018
inline constexpr double kSigmas = 6;
struct Tolerance {
  double value = 0;
  double sigma = 0;
};
Tolerance default_tolerance(const Circle& circle, double resolution);

// `holes`: a hole count given, from 1 to kMostHoles.
Pattern find_pattern(std::span<const Measured> points, const Circle& circle,
                     double tolerance, std::optional<int> holes);

}  // namespace fit

#endif  // FIT_PATTERN_H_
