// Prints values with valio, through the typed calls and the pointer calls, and
// asks for two, on standard input and output.

#include <valio/valio.h>

#include <cstdint>

int main() {
  // The typed calls: the variable itself, its specification checked when
  // this compiles.
  const std::int16_t holes = 1234;
  const double radius = 0.5;
  valio::vpr("Holes", holes, "d|");
  valio::vpr("Radius", radius, "lf\n");

  // The pointer calls: the literal is checked against what the pointer points to.
  const double length = 1234567.891;
  valio::vpr("Length", &length, "lf\n");
  const double current = 0.0123;
  valio::vpr("Current", &current, "le A\n");
  const valio::cf_long_t count = -1234567;
  valio::vpr("Count", &count, "ld\n");

  double angle = 0.0;
  valio::vin("Angular offset", &angle, "lf", 0.0, "deg");
  valio::vpr("Angle", &angle, "lf\n");
  std::int16_t hole_count = 0;
  valio::vin("Number of holes", hole_count, "d", 5.0, "");
  valio::vpr("Holes", hole_count, "d\n");
  return 0;
}
