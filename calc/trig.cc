#include "calc/trig.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "calc/trig_internal.h"

namespace calc {
namespace trig_internal {
namespace {
#include "calc/trig_table.inc"
}  // namespace

U128 multiply_portable(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow32 = 0xFFFFFFFF;
  const std::uint64_t a_lo = a & kLow32, a_hi = a >> 32;
  const std::uint64_t b_lo = b & kLow32, b_hi = b >> 32;
  const std::uint64_t lo_lo = a_lo * b_lo, lo_hi = a_lo * b_hi;
  const std::uint64_t hi_lo = a_hi * b_lo, hi_hi = a_hi * b_hi;
  const std::uint64_t middle = (lo_lo >> 32) + (lo_hi & kLow32) + (hi_lo & kLow32);
  return {hi_hi + (lo_hi >> 32) + (hi_lo >> 32) + (middle >> 32),
          (middle << 32) | (lo_lo & kLow32)};
}

#if defined(__SIZEOF_INT128__) && !defined(CALC_TRIG_PORTABLE_MULTIPLY)
__extension__ typedef unsigned __int128 uint128;
U128 multiply(std::uint64_t a, std::uint64_t b) {
  const uint128 product = static_cast<uint128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}
#else
U128 multiply(std::uint64_t a, std::uint64_t b) {
  return multiply_portable(a, b);
}
#endif

std::span<const std::uint64_t> two_over_pi() {
  return kTwoOverPi;
}
U128 pi_over_4() {
  return kPiOver4;
}
std::span<const U128> sine_terms() {
  return kSineTerms;
}
std::span<const U128> cosine_terms() {
  return kCosineTerms;
}

}  // namespace trig_internal

namespace {

using trig_internal::kCosineTerms;
using trig_internal::kPiOver4;
using trig_internal::kSineTerms;
using trig_internal::kTwoOverPi;
using trig_internal::multiply;
using trig_internal::U128;

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kInfinityBits = 0x7FF0000000000000;
constexpr std::uint64_t kDefaultNaNBits = 0xFFF8000000000000;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 51;
// Below these, sin x rounds to x and cos x to 1.
constexpr std::uint64_t kSineTinyBits = 0x3E50000000000000;       // 2^-26
constexpr std::uint64_t kCosineTinyBits = 0x3E40000000000000;     // 2^-27
constexpr std::uint64_t kThreeQuartersBits = 0x3FE8000000000000;  // 0.75

inline U128 add(U128 a, U128 b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

inline U128 subtract(U128 a, U128 b) {
  return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

// 0 <= shift < 128.
inline U128 shift_right(U128 a, int shift) {
  if (shift == 0) return a;
  if (shift >= 64) return {0, a.hi >> (shift - 64)};
  return {a.hi >> shift, a.lo >> shift | a.hi << (64 - shift)};
}

// a is not 0; 0 <= shift < 128.
inline U128 shift_left(U128 a, int shift) {
  if (shift == 0) return a;
  if (shift >= 64) return {a.lo << (shift - 64), 0};
  return {a.hi << shift | a.lo >> (64 - shift), a.lo << shift};
}

inline int leading_zeros(U128 a) {
  return a.hi != 0 ? std::countl_zero(a.hi) : 64 + std::countl_zero(a.lo);
}

// floor(a * b / 2^128) less 0 to 2: the low products' carries are left out,
// as no step needs them.
inline U128 multiply_high(U128 a, U128 b) {
  if (b.hi == 0) return {0, multiply(a.hi, b.lo).hi};
  const U128 hi_hi = multiply(a.hi, b.hi);
  const std::uint64_t hi_lo = multiply(a.hi, b.lo).hi, lo_hi = multiply(a.lo, b.hi).hi;
  return add(add(hi_hi, U128{0, hi_lo}), U128{0, lo_hi});
}

// x - quadrant * pi/2, with |r| <= pi/4: (negative ? -1 : 1) * significand *
// 2^exponent, the significand's top bit set.
struct Reduced {
  unsigned quadrant;
  bool negative;
  U128 significand;
  int exponent;
};

// The words of 2/pi that one product uses; the ones before them only add
// multiples of 4 quadrants, those after them less than 2^-200 of one. Below
// 2^54 four words are enough for that.
constexpr int kProductWords = 5;
constexpr int kLargestExponent = 2046 - 1075;  // DBL_MAX = (2^53 - 1) * 2^971
constexpr int first_word(int exponent) {
  return exponent >= 66 ? (exponent - 66) / 64 + 1 : 0;
}
static_assert(first_word(kLargestExponent) + kProductWords ==
              static_cast<int>(std::size(kTwoOverPi)));

// abs_bits: a finite double from 2^-27 up.
Reduced reduce(std::uint64_t abs_bits) {
  const int exponent = static_cast<int>(abs_bits >> 52) - 1075;
  const std::uint64_t integer = (abs_bits & kFractionMask) | (kFractionMask + 1);
  if (abs_bits < kThreeQuartersBits) return {0, false, {integer << 11, 0}, exponent - 75};

  // x * 2/pi = integer * 2^exponent * 2/pi = product * 2^-point, product the
  // integer times the words from `first`, least significant word first.
  const int first = first_word(exponent);
  const int words = exponent <= 1 ? kProductWords - 1 : kProductWords;
  std::uint64_t product[kProductWords + 1];
  std::uint64_t carry = 0;
  for (int i = 0; i < words; ++i) {
    const U128 term =
        add(multiply(integer, kTwoOverPi[first + words - 1 - i]), U128{0, carry});
    product[i] = term.lo;
    carry = term.hi;
  }
  product[words] = carry;
  const int point = 64 * (first + words) - exponent;  // 255 to 373
  const auto bits_at = [&product, words](int position) {
    const int word = position / 64, shift = position % 64;
    std::uint64_t bits = product[word] >> shift;
    if (shift != 0 && word < words) bits |= product[word + 1] << (64 - shift);
    return bits;
  };

  // The quadrant, and 192 bits of the fraction of a quadrant past it.
  auto quadrant = static_cast<unsigned>(bits_at(point) & 3);
  std::uint64_t f2 = bits_at(point - 64), f1 = bits_at(point - 128),
                f0 = bits_at(point - 192);
  bool negative = false;
  if (f2 >> 63) {  // nearer the next quadrant: the remainder is negative
    quadrant = (quadrant + 1) & 3;
    negative = true;
    f2 = ~f2;
    f1 = ~f1;
    f0 = ~f0 + 1;
    if (f0 == 0 && ++f1 == 0) ++f2;
  }
  // No double comes within 2^-64 of a quadrant (the nearest, about 2^-62),
  // but let a smaller fraction lose precision rather than the reduction fail.
  int shift = 0;
  for (int i = 0; i < 2 && f2 == 0; ++i) {
    f2 = f1;
    f1 = f0;
    f0 = 0;
    shift += 64;
  }
  const int zeros = f2 == 0 ? 0 : std::countl_zero(f2);
  const U128 fraction = zeros == 0 ? U128{f2, f1}
                                   : U128{f2 << zeros | f1 >> (64 - zeros),
                                          f1 << zeros | f0 >> (64 - zeros)};
  shift += zeros;

  // r = fraction * 2^(-128 - shift) * pi/2, and pi/2 = kPiOver4 * 2^-127.
  U128 r = multiply_high(fraction, kPiOver4);
  int r_exponent = -127 - shift;
  if ((r.hi >> 63) == 0) {
    r = shift_left(r, 1);
    --r_exponent;
  }
  return {quadrant, negative, r, r_exponent};
}

// r^2 in units of 2^-128.
U128 square(const Reduced& r) {
  const int shift = -(2 * r.exponent + 256);  // from 0, as |r| < 1
  if (shift >= 128) return {0, 0};
  return shift_right(multiply_high(r.significand, r.significand), shift);
}

// sum (-z)^k terms[k] in units of 2^-127, z in units of 2^-128 below 1. The
// partial sums stay positive, as the terms fall; each step's error of up to
// 2 units is scaled by z^k, z^k <= 0.62^k, so the sum is good to 6 units.
template <std::size_t N>
U128 series(const U128 (&terms)[N], U128 z) {
  U128 sum = terms[N - 1];
  for (std::size_t k = N - 1; k-- > 0;) sum = subtract(terms[k], multiply_high(z, sum));
  return sum;
}

// (negative ? -1 : 1) * value * 2^exponent, value not 0, rounded to the
// nearest double (ties to even); the result is a normal double.
double round_to_double(U128 value, int exponent, bool negative) {
  const int zeros = leading_zeros(value);
  value = shift_left(value, zeros);
  exponent -= zeros;
  std::uint64_t significand = value.hi >> 11;
  const bool round_bit = (value.hi >> 10) & 1;
  const bool sticky = (value.hi & 0x3FF) != 0 || value.lo != 0;
  if (round_bit && (sticky || (significand & 1))) ++significand;
  if (significand >> 53) {
    significand >>= 1;
    ++exponent;
  }
  const int biased_exponent = exponent + 1150;
  const auto biased = static_cast<std::uint64_t>(biased_exponent);
  return std::bit_cast<double>((negative ? kSignBit : 0) | biased << 52 |
                               (significand & kFractionMask));
}

double sine_of(const Reduced& r, bool negative) {
  const U128 value = multiply_high(r.significand, series(kSineTerms, square(r)));
  return round_to_double(value, r.exponent + 1, negative != r.negative);
}

double cosine_of(const Reduced& r, bool negative) {
  return round_to_double(series(kCosineTerms, square(r)), -127, negative);
}

double not_finite(std::uint64_t bits) {
  if ((bits & ~kSignBit) == kInfinityBits) return std::bit_cast<double>(kDefaultNaNBits);
  return std::bit_cast<double>(bits | kQuietBit);
}

}  // namespace

double sine(double radians) {
  const auto bits = std::bit_cast<std::uint64_t>(radians);
  const std::uint64_t abs_bits = bits & ~kSignBit;
  if (abs_bits >= kInfinityBits) return not_finite(bits);
  if (abs_bits < kSineTinyBits) return radians;
  const Reduced r = reduce(abs_bits);
  const bool negative = (bits >> 63) != 0;
  switch (r.quadrant) {
    case 0:
      return sine_of(r, negative);
    case 1:
      return cosine_of(r, negative);
    case 2:
      return sine_of(r, !negative);
    default:
      return cosine_of(r, !negative);
  }
}

double cosine(double radians) {
  const auto bits = std::bit_cast<std::uint64_t>(radians);
  const std::uint64_t abs_bits = bits & ~kSignBit;
  if (abs_bits >= kInfinityBits) return not_finite(bits);
  if (abs_bits < kCosineTinyBits) return 1.0;
  const Reduced r = reduce(abs_bits);
  switch (r.quadrant) {
    case 0:
      return cosine_of(r, false);
    case 1:
      return sine_of(r, true);
    case 2:
      return cosine_of(r, true);
    default:
      return sine_of(r, false);
  }
}

}  // namespace calc
