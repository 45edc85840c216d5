// Typed and pointer calls that compile, warning-free, beside the ones that
// must not (must_not_compile.cc).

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

  // A pointer or an array is checked as what it points to.
  valio::vpr("Radius", &radius, "lf");
  valio::vin(console, "Radius", &radius, "lf", 1.0, "mm");
  valio::vin("Holes", &holes, "hd", 5.0, "");
  valio::vpr(console, "Count", &count, "%8ld");
  const double* const fixed = &radius;
  valio::vpr("Radius", fixed, "%.3lf");
  double* const target = &radius;
  valio::vin("Radius", target, "lf", 1.0, "");
  char* text = buffer;
  valio::vpr("Name", text, "s");
  valio::vin("Name", text, "s", 0.0, "");
  valio::vpr("Key", &key, "c");
  double readings[3] = {};
  valio::vin("First reading", readings, "lf", 0.0, "");
  int wide = 0;  // std::int32_t
  valio::vin("Wide", &wide, "ld", 0.0, "");

  // Void pointers and specifications chosen at run time take the pointer
  // calls, checked only when they run, whatever the pointer's type.
  void* raw = &count;
  valio::vin(console, "Count", raw, "ld", 5.0, "");
  valio::vpr("Count", raw, "d");
  const void* fixed_raw = &radius;
  valio::vpr("Radius", fixed_raw, "d");
  valio::vpr("Radius", &radius, runtime_spec);
  valio::vpr("Radius", &radius, valio::RuntimeSpec("d"));
  valio::vin("Radius", &radius, runtime_spec, 1.0, "mm");
  valio::vin("Name", buffer, runtime_spec, 0.0, "");
  valio::vpr("Name", name, runtime_spec);
  long no_class = 0;
  valio::vpr("Long", &no_class, runtime_spec);
  valio::vin(console, "Long", &no_class, valio::RuntimeSpec("ld"), 0.0, "");
  valio::vpr("Null", nullptr, "lf");
}
