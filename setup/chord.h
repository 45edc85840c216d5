// The chord between two holes' centres, from the exact differences of their
// printed X and Y, rounded to four decimals as the report writes a number:
//
//   chord(3.0000, 4.0000)                  -> 5.0000
//   chord(-1.3530, 1.3530)                 -> 1.9134
//   chord(1.6e308, 1.6e308)                -> 226274169979695...0000.0000
//
// Differences of the report's coordinates reach twice the largest double and
// their chord about 2.83 times it, beyond a double: the chord is worked out
// as a quarter of it, where every square is scaled by a power of two when
// large, and a quarter too large to be multiplied back is written as a
// whole number and multiplied back in decimal. Only +, -, *, / and sqrt on
// doubles, so every platform gives the same digits.

#ifndef SETUP_CHORD_H_
#define SETUP_CHORD_H_

#include <string>

#include "setup/decimal.h"

namespace setup {

// The chord of the differences `dx` and `dy`, rounded to four decimals.
Decimal chord(const Decimal& dx, const Decimal& dy);

}  // namespace setup

#endif  // SETUP_CHORD_H_
