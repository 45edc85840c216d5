// Typed and pointer calls that compile, warning-free, beside the ones that
// must not (fail_*.cc).

#include <valio/valio.h>

#include <cstdint>

void typed_calls(valio::Console& console, const char* runtime_spec) {
  std::int16_t holes = 1234;
  valio::vpr("Holes", holes, "d");
  valio::vpr("Holes", holes, "%6hd");
  valio::vin("Number of holes", holes, "d", 5.0, "");
  std::uint16_t mask = 1;
  valio::vin(console, "Mask", mask, "%hu", 1.0, "");
  std::int32_t count = 0;
  valio::vin(console, "Count", count, "ld", 5.0, "");
  std::uint32_t big = 0;
  valio::vpr(console, "Big", big, "lu");
  signed char key = 'y';
  valio::vin("Key", key, "c", 0.0, "");
  float ratio = 0.5f;
  valio::vpr("Ratio", ratio, "f");
  double radius = 0.5;
  valio::vpr("Radius", radius, "lf mm\n");
  valio::vin("Radius", radius, "%8.3lf", 1.0, "mm");
  const char* name = "Ada";
  valio::vpr("Name", name, "s");
  char buffer[40] = "";
  valio::vin("Name", buffer, "%s", 0.0, "");
  valio::vpr("Name", buffer, "%-10.3s");

  // Pointers and specifications chosen at run time take the pointer calls.
  valio::vpr("Radius", &radius, "lf");
  valio::vpr("Radius", &radius, "d");  // refused or not, only when it runs
  valio::vpr("Radius", &radius, runtime_spec);
  valio::vin("Radius", &radius, runtime_spec, 1.0, "mm");
  valio::vin("Name", buffer, runtime_spec, 0.0, "");
  valio::vpr("Name", name, runtime_spec);
  void* raw = &count;
  valio::vin(console, "Count", raw, "ld", 5.0, "");
}
