// Engineering notation and digit grouping: the two rewrites a value's number
// passes through in vpr before it is printed. Both work on the number alone:
// literal text of the specification in front of it and behind it is printed
// as it stands.

#ifndef VALIO_NOTATION_H_
#define VALIO_NOTATION_H_

#include "value_text.h"

namespace valio {

// Rewrites the number of a CF_FLOAT or CF_DOUBLE value, read again through
// `value` in the class's width, in engineering notation: a mantissa of at
// least 1 and below 1000 with the fewest decimals that give it back within
// 1e-9, a blank, "E" and a power of ten that is a multiple of three.
//   1234.5 -> "1.2345 E3"      0.0123 -> "12.3 E-3"     0.00047 -> "470 E-6"
//   -1500 -> "-1.5 E3"         5 -> "5 E0"              999.9999999999 -> "1000 E0"
//   0 and -0 -> "0 E0"         1e-310 -> "100 E-312"    12345.678f -> "12.345677 E3"
// Infinities and NaN have no such form: their number stays as it is.
void write_engineering(signed char cls, const void* value, ValueText& number);

// Puts a comma between the groups of three integer digits of the number: the
// run of digits after any leading blanks and sign. Decimals, exponents and
// anything else are left alone.
//   "1234" -> "1,234"    "   1234.50" -> "   1,234.50"    "-2147483648" ->
//   "-2,147,483,648"
//   "+1234" -> "+1,234"  "1000 E0" -> "1,000 E0"          "470 E-6", "123", "inf"
//   unchanged
void group_digits(ValueText& number);

}  // namespace valio

#endif  // VALIO_NOTATION_H_
