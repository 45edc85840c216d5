#include "valio/stages.h"

namespace valio {

void write_engineering(signed char, const void*, ValueText&) {}

void group_digits(ValueText&) {}

}  // namespace valio
