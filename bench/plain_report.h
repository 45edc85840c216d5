// The report written the plain way: the same geometry, and every line straight
// to the stream with fprintf, its line end written as CR LF in the format. The
// yardstick that the calculator's own report writing is measured against.

#ifndef BENCH_PLAIN_REPORT_H_
#define BENCH_PLAIN_REPORT_H_

#include <cmath>
#include <cstdio>

namespace bench {

// Intermediate results keep a 64-bit significand where the host offers one.
using extended = long double;

struct PlainCircle {
  short holes = 5;
  double radius = 1.0;
  double hole_diameter = 0.5;
  double angular_offset = 0.0;
  double x_offset = 0.0;
  double y_offset = 0.0;
};

// The double nearest to 3.1415926535898 / 180.
inline constexpr double kPlainDegreeFactor = 0.017453292519943334;

// Each formula at extended precision, rounded where its value is stored, as
// the calculator computes it.
inline double plain_step(const PlainCircle& c) {
  return static_cast<double>(extended{360.0} / c.holes);
}

inline double plain_spacing(const PlainCircle& c) {
  const auto half_angle =
      static_cast<double>(plain_step(c) * extended{0.5} * extended{kPlainDegreeFactor});
  return static_cast<double>(extended{2.0} * c.radius * extended{std::sin(half_angle)} -
                             c.hole_diameter);
}

inline void write_plain_report(std::FILE* f, const PlainCircle& c) {
  const double step = plain_step(c);
  std::fprintf(f, "Kestramond specification:\r\n");
  std::fprintf(f, "Radius of bolt circle = %.4lf\r\n", c.radius);
  std::fprintf(f, "Bolt hole diameter = %.4lf\r\n", c.hole_diameter);
  std::fprintf(f, "Spacing between hole edges = %.4lf\r\n", plain_spacing(c));
  std::fprintf(f, "Angular offset of first hole = %.4lf deg\r\n", c.angular_offset);
  std::fprintf(f, "X offset of bolt circle center = %.4lf\r\n", c.x_offset);
  std::fprintf(f, "Y offset of bolt circle center = %.4lf\r\n\r\n", c.y_offset);
  std::fprintf(f, "HOLE       ANGLE     X-COORD     Y-COORD\r\n\r\n");
  for (int i = 0; i < c.holes; ++i) {
    const auto angle =
        static_cast<double>(static_cast<extended>(i) * step + c.angular_offset);
    const auto radians = static_cast<double>(angle * extended{kPlainDegreeFactor});
    const auto y =
        static_cast<double>(extended{c.radius} * std::sin(radians) + c.y_offset);
    const auto x =
        static_cast<double>(extended{c.radius} * std::cos(radians) + c.x_offset);
    std::fprintf(f, "%4d  %10.4lf  %10.4lf  %10.4lf\r\n", i + 1, angle, x, y);
  }
}

}  // namespace bench

#endif  // BENCH_PLAIN_REPORT_H_
