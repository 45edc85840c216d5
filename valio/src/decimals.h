// The decimals search behind ndec: the fewest decimals, 0 to 9, with which a
// value printed under "%.<n><letter>" reads back within 1e-9 (an absolute
// difference); 10 when none does.
//
//   fewest_decimals(0.5, 'f') -> 1        fewest_decimals(1.0 / 3, 'f') -> 9
//   fewest_decimals(1e-10, 'f') -> 0      fewest_decimals(123456789012.0, 'e') -> 10
//   fewest_decimals(0.1f, 'f') -> 1       (read back and compared in single precision)
//   fewest_decimals(inf, 'f') -> 10       fewest_decimals(NaN, 'f') -> 10

#ifndef VALIO_DECIMALS_H_
#define VALIO_DECIMALS_H_

namespace valio {

inline constexpr int kMostDecimals = 9;

// `letter` is one of "eEfFgG".
int fewest_decimals(double value, char letter);
int fewest_decimals(float value, char letter);

}  // namespace valio

#endif  // VALIO_DECIMALS_H_
