// Calls that must not compile, one for each value of CASE; each line
// "#if CASE == n  // <text>" names a text that the compiler's message holds.

#include <valio/valio.h>

#include <cstdint>

void call(valio::Console& console) {
#if CASE == 1  // the_class_of_the_specification_does_not_fit_the_variable
  double x = 0.0;
  valio::vpr("x", x, "d");
#elif CASE == 2   // the_class_of_the_specification_does_not_fit_the_variable
  std::int32_t n = -1;
  valio::vin("N", n, "d", 5.0, "");
#elif CASE == 3   // the_class_of_the_specification_does_not_fit_the_variable
  float x = 0.0f;
  valio::vpr("x", x, "lf");
#elif CASE == 4   // the_class_of_the_specification_does_not_fit_the_variable
  std::uint16_t u = 0;
  valio::vpr("u", u, "hd");
#elif CASE == 5   // the_class_of_the_specification_does_not_fit_the_variable
  const char* name = "Ada";
  valio::vpr("Name", name, "d");
#elif CASE == 6   // the_class_of_the_specification_does_not_fit_the_variable
  std::int16_t h = 0;
  valio::vpr("h", h, "x");
#elif CASE == 7   // the_specification_is_refused_by_vpr_and_vin
  std::int16_t h = 0;
  valio::vpr("h", h, "%d %d");
#elif CASE == 8   // the_specification_is_refused_by_vpr_and_vin
  char name[40] = "";
  valio::vin(console, "Name", name, "%s%n", 0.0, "");
#elif CASE == 9   // the_specification_is_refused_by_vpr_and_vin
  double r = 0.0;
  valio::vpr("r", r, "%100lf");
#elif CASE == 10  // at least 40
  char name[10] = "";
  valio::vin("Name", name, "s", 0.0, "");
#elif CASE == 11  // no matching function
  const double r = 0.0;
  valio::vin("r", r, "lf", 1.0, "");
#elif CASE == 12  // no matching function
  long long n = 0;
  valio::vpr("n", n, "ld");
#elif CASE == 13  // the_class_of_the_specification_does_not_fit_the_variable
  int v = 70000;  // 32 bits: "ld"
  valio::vpr("v", v, "d");
#elif CASE == 14  // the_class_of_the_specification_does_not_fit_the_variable
  double length = 0.0;  // the "c" of "cm" makes it CF_CHAR
  valio::vpr("Length", length, "lf cm");
#elif CASE == 15  // the_class_of_the_specification_does_not_fit_the_variable
  double radius = 0.0;
  valio::vpr("Radius", &radius, "d");
#elif CASE == 16  // the_class_of_the_specification_does_not_fit_the_variable
  std::int16_t h = 0;  // "lf" would write 8 bytes into 2
  valio::vin("h", &h, "lf", 1.0, "");
#elif CASE == 17  // the_class_of_the_specification_does_not_fit_the_variable
  std::int32_t n = 0;
  valio::vin(console, "N", &n, "d", 5.0, "");
#elif CASE == 18  // the_class_of_the_specification_does_not_fit_the_variable
  char text[40] = "";
  char* name = text;
  valio::vin("Name", name, "d", 0.0, "");
#elif CASE == 19  // the_class_of_the_specification_does_not_fit_the_variable
  long v = 0;  // long is of no class, whatever its width
  valio::vpr("v", &v, "ld");
#elif CASE == 20  // the_class_of_the_specification_does_not_fit_the_variable
  long long n = 0;
  valio::vin("n", &n, "ld", 0.0, "");
#elif CASE == 21  // the_class_of_the_specification_does_not_fit_the_variable
  const char* name = "Ada";  // a pointer to the text's pointer
  valio::vpr("Name", &name, "s");
#elif CASE == 22  // the_class_of_the_specification_does_not_fit_the_variable
  bool flag = false;
  valio::vpr("Flag", &flag, "d");
#elif CASE == 23  // the_class_of_the_specification_does_not_fit_the_variable
  double readings[3] = {};
  valio::vpr("Readings", readings, "f");
#elif CASE == 24  // the_specification_is_refused_by_vpr_and_vin
  std::int16_t h = 0;
  valio::vpr("h", &h, "%d %d");
#elif CASE == 25  // the_specification_is_refused_by_vpr_and_vin
  double r = 0.0;
  valio::vin(console, "r", &r, "%.3lf%n", 1.0, "");
#elif CASE == 26  // no matching function
  const double c = 0.0;
  valio::vin("c", &c, "lf", 1.0, "");
#endif
  (void)console;
}
