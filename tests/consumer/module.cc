// A shared object that uses valio: with a static valio, the archive must be
// position-independent to link into it.

#include <valio/valio.h>

#include <cstdint>

void print_hole_count(std::int16_t holes) {
  valio::vpr("Holes", holes, "d\n");
}
