// The two stages a value's text passes through in vpr before it is printed.

#ifndef VALIO_STAGES_H_
#define VALIO_STAGES_H_

#include "valio/value_text.h"

namespace valio {

// Rewrites the number of a CF_FLOAT or CF_DOUBLE value in engineering notation.
void write_engineering(signed char cls, const void* value, ValueText& number);

// Puts commas between the groups of three integer digits of the number.
void group_digits(ValueText& number);

}  // namespace valio

#endif  // VALIO_STAGES_H_
