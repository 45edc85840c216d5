// The arithmetic of the geometry's intermediate results: the 80-bit extended
// format of the x87 (sign, 15-bit exponent, 64-bit significand with an
// explicit integer bit), with every operation rounded to nearest-even.
//
// `extended` is `long double` where that type is this format. Elsewhere (IEEE
// quad, double-double, a 64-bit long double), or when BOLTCIRCLE_SOFT_EXTENDED
// is defined, it is `soft_extended`, which computes the same bits in software.
// Values as sign and biased exponent, then significand:
//
//   soft_extended(1) / 3                 -> 3FFD AAAAAAAAAAAAAAAB
//   soft_extended(1) + 0x1p-64           -> 3FFF 8000000000000000 (a tie: even)
//   0000 0000000000000001 * 0.5          -> 0000 0000000000000000 (a tie: even)
//   0000 0000000000000003 * 0.5          -> 0000 0000000000000002
//   7FFE FFFFFFFFFFFFFFFF * 2            -> 7FFF 8000000000000000 (infinity)
//   static_cast<double>(soft_extended(1) / 3) -> 0.3333333333333333
//
// Conversion from double and from int is exact; conversion to double rounds to
// nearest-even, into double's subnormals and to infinity past its range. Zero
// results keep their IEEE sign (x - x is +0, -0 + -0 is -0, -1 * 0 is -0). An
// invalid operation (inf - inf, 0 * inf, 0 / 0, inf / inf) gives the x87's
// default NaN, FFFF C000000000000000; a NaN operand comes back quieted (of
// two, the first). x / 0 is an infinity of the quotient's sign. An encoding
// the x87 rejects (a normal exponent without the integer bit) counts as a NaN.

#ifndef CALC_EXTENDED_H_
#define CALC_EXTENDED_H_

#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace calc {

class soft_extended {
 public:
  constexpr soft_extended() = default;

  // Exact; implicit, as from double to long double.
  constexpr soft_extended(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto sign = static_cast<std::uint16_t>((bits >> 63) << 15);
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (exponent == 0x7FF) {
      // An infinity, or a NaN that keeps its payload and becomes quiet.
      sign_exponent_ = static_cast<std::uint16_t>(sign | kMaxBiased);
      significand_ = kIntegerBit | (fraction == 0 ? 0 : kQuietBit | (fraction << 11));
    } else if (exponent == 0) {
      if (fraction == 0) {
        sign_exponent_ = sign;
      } else {  // a double subnormal is a normal extended value
        const int shift = std::countl_zero(fraction);
        significand_ = fraction << shift;
        sign_exponent_ =
            static_cast<std::uint16_t>(sign | (kDoubleBiasShift + 12 - shift));
      }
    } else {
      significand_ = (kIntegerBit >> 11 | fraction) << 11;
      sign_exponent_ = static_cast<std::uint16_t>(sign | (exponent + kDoubleBiasShift));
    }
  }

  // Exact; implicit, as from int to long double.
  constexpr soft_extended(int value) {
    if (value == 0) return;
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                 : static_cast<std::uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    significand_ = magnitude << shift;
    sign_exponent_ =
        static_cast<std::uint16_t>((negative ? kSignBit : 0) | (kBias + 63 - shift));
  }

  // The value of the stored bits: sign and biased exponent, and significand.
  static constexpr soft_extended from_bits(std::uint16_t sign_exponent,
                                           std::uint64_t significand) {
    soft_extended value;
    value.sign_exponent_ = sign_exponent;
    value.significand_ = significand;
    return value;
  }
  constexpr std::uint16_t sign_exponent() const { return sign_exponent_; }
  constexpr std::uint64_t significand() const { return significand_; }

  // Rounds to nearest-even.
  explicit operator double() const;

  friend soft_extended operator+(soft_extended a, soft_extended b);
  friend soft_extended operator-(soft_extended a, soft_extended b);
  friend soft_extended operator*(soft_extended a, soft_extended b);
  friend soft_extended operator/(soft_extended a, soft_extended b);
  friend constexpr soft_extended operator-(soft_extended a) {
    a.sign_exponent_ ^= kSignBit;
    return a;
  }

 private:
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr int kMaxBiased = 0x7FFF;
  static constexpr int kBias = 16383;
  static constexpr int kDoubleBiasShift = kBias - 1023;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;
};

// True where long double is the x87 extended format.
inline constexpr bool kLongDoubleIsX87 =
    std::numeric_limits<long double>::radix == 2 &&
    std::numeric_limits<long double>::digits == 64 &&
    std::numeric_limits<long double>::max_exponent == 16384 &&
    std::numeric_limits<long double>::min_exponent == -16381;

#ifdef BOLTCIRCLE_SOFT_EXTENDED
using extended = soft_extended;
#else
using extended = std::conditional_t<kLongDoubleIsX87, long double, soft_extended>;
#endif

}  // namespace calc

#endif  // CALC_EXTENDED_H_
