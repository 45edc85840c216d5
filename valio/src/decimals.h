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

#include <cstdint>
#include <optional>

namespace valio {

inline constexpr int kMostDecimals = 9;

// The digits that "%.<decimals>f" prints for |value|, as one integer: the
// exact |value| * 10^decimals rounded half to even, as printf rounds it. For
// decimals 0 to 22 where that product is below 2^52; none otherwise (and for
// infinities and NaN).
//   fixed_digits(2.675, 2) -> 267  (2.675 is a bit less)    fixed_digits(0.125, 2) -> 12
//   fixed_digits(2.5, 0) -> 2     fixed_digits(-0.001, 2) -> 0     fixed_digits(0.1, 20)
//   -> none
inline constexpr int kMostFixedDigitsDecimals = 22;
std::optional<std::uint64_t> fixed_digits(double value, int decimals);

// `letter` is one of "eEfFgG".
int fewest_decimals(double value, char letter);
int fewest_decimals(float value, char letter);

}  // namespace valio

#endif  // VALIO_DECIMALS_H_
