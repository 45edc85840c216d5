// Prints values with valio and asks for two, on standard input and output.

#include <valio/valio.h>

int main() {
  const double length = 1234567.891;
  valio::vpr("Length", &length, "lf\n");
  const double current = 0.0123;
  valio::vpr("Current", &current, "le A\n");
  const valio::cf_long_t count = -1234567;
  valio::vpr("Count", &count, "ld\n");

  double angle = 0.0;
  valio::vin("Angular offset", &angle, "lf", 0.0, "deg");
  valio::vpr("Angle", &angle, "lf\n");
  valio::cf_int_t holes = 0;
  valio::vin("Number of holes", &holes, "d", 5.0, "");
  valio::vpr("Holes", &holes, "d\n");
  return 0;
}
