// The arithmetic of the geometry's intermediate results: the 80-bit extended
// format of the x87 (sign, 15-bit exponent, 64-bit significand with an
// explicit integer bit), with every operation rounded to nearest-even.
//
// `extended` is `long double` where that type is this format. Elsewhere (IEEE
// quad, double-double, a 64-bit long double), or when BOLTCIRCLE_SOFT_EXTENDED
// is defined, it is `soft_extended`, which computes the same bits in software.
// Why every host must compute the same bits: docs/design.md.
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

#ifndef SUPPORT_EXTENDED_H_
#define SUPPORT_EXTENDED_H_

#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace support {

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

// The operations, inline so that the formulas compile to straight code.

// BOLTCIRCLE_EXTENDED_PORTABLE keeps to 64-bit integers where the compiler
// offers 128-bit ones, so that the portable path is tested on every host.
#if defined(__SIZEOF_INT128__) && !defined(BOLTCIRCLE_EXTENDED_PORTABLE)
#define BOLTCIRCLE_EXTENDED_INT128 1
#endif

namespace extended_internal {

using u64 = std::uint64_t;
#ifdef BOLTCIRCLE_EXTENDED_INT128
__extension__ typedef unsigned __int128 u128;  // not ISO C++
#endif

constexpr u64 kIntegerBit = u64{1} << 63;
constexpr u64 kHalf = u64{1} << 63;
constexpr u64 kQuietBit = u64{1} << 62;
constexpr int kMaxBiased = 0x7FFF;
// value = significand * 2^(biased exponent - kBitZeroBias) for normal numbers.
constexpr int kBitZeroBias = 16383 + 63;
constexpr std::uint16_t kSignBit = 0x8000;

// A 128-bit fixed-point significand: hi is the integer part, lo the fraction
// below it, whose lowest bit also records any nonzero bit shifted out.
struct Wide {
  u64 hi;
  u64 lo;
};

inline Wide shift_right_sticky(Wide w, int n) {
  if (n == 0) return w;
  if (n < 64) {
    const u64 lost = w.lo << (64 - n);
    return {w.hi >> n, (w.hi << (64 - n)) | (w.lo >> n) | (lost != 0)};
  }
  if (n == 64) return {0, w.hi | (w.lo != 0)};
  if (n < 128) {
    const u64 lost = (w.hi << (128 - n)) | w.lo;
    return {0, (w.hi >> (n - 64)) | (lost != 0)};
  }
  return {0, (w.hi | w.lo) != 0};
}

inline Wide multiply(u64 a, u64 b) {
#ifdef BOLTCIRCLE_EXTENDED_INT128
  const u128 product = static_cast<u128>(a) * b;
  return {static_cast<u64>(product >> 64), static_cast<u64>(product)};
#else
  const u64 a_lo = a & 0xFFFFFFFF, a_hi = a >> 32;
  const u64 b_lo = b & 0xFFFFFFFF, b_hi = b >> 32;
  const u64 lo_lo = a_lo * b_lo;
  const u64 hi_lo = a_hi * b_lo;
  const u64 lo_hi = a_lo * b_hi;
  const u64 hi_hi = a_hi * b_hi;
  // The middle column: at most 3 * (2^32 - 1), which fits.
  const u64 middle = (lo_lo >> 32) + (hi_lo & 0xFFFFFFFF) + (lo_hi & 0xFFFFFFFF);
  return {hi_hi + (hi_lo >> 32) + (lo_hi >> 32) + (middle >> 32),
          (middle << 32) | (lo_lo & 0xFFFFFFFF)};
#endif
}

// (high * 2^64 + low) / divisor, for high < divisor and a divisor with its top
// bit set; the remainder goes to `remainder`.
inline u64 divide(u64 high, u64 low, u64 divisor, u64& remainder) {
#ifdef BOLTCIRCLE_EXTENDED_INT128
  const u128 dividend = (static_cast<u128>(high) << 64) | low;
  remainder = static_cast<u64>(dividend % divisor);
  return static_cast<u64>(dividend / divisor);
#else
  // Long division in base 2^32 (two digits of quotient), each digit estimated
  // from the divisor's upper half and corrected at most twice.
  constexpr u64 kBase = u64{1} << 32;
  const u64 d1 = divisor >> 32, d0 = divisor & 0xFFFFFFFF;
  const u64 n1 = low >> 32, n0 = low & 0xFFFFFFFF;

  u64 q1 = high / d1;
  u64 rest = high - q1 * d1;
  while (q1 >= kBase || q1 * d0 > ((rest << 32) | n1)) {
    --q1;
    rest += d1;
    if (rest >= kBase) break;
  }
  const u64 partial = (high << 32) + n1 - q1 * divisor;  // < divisor, modulo 2^64

  u64 q0 = partial / d1;
  rest = partial - q0 * d1;
  while (q0 >= kBase || q0 * d0 > ((rest << 32) | n0)) {
    --q0;
    rest += d1;
    if (rest >= kBase) break;
  }
  remainder = (partial << 32) + n0 - q0 * divisor;
  return (q1 << 32) | q0;
#endif
}

enum class Kind { kZero, kFinite, kInfinity, kNaN };

// A value as significand * 2^exponent, the significand normalised (top bit
// set) when the value is finite and not zero.
struct Unpacked {
  Kind kind;
  bool negative;
  int exponent;
  u64 significand;
};

inline Unpacked unpack(soft_extended x) {
  const bool negative = (x.sign_exponent() & kSignBit) != 0;
  const int biased = x.sign_exponent() & kMaxBiased;
  const u64 significand = x.significand();
  if (biased == kMaxBiased) {
    // Without the integer bit the x87 rejects the operand: treat it as a NaN.
    const bool infinity = significand == kIntegerBit;
    return {infinity ? Kind::kInfinity : Kind::kNaN, negative, 0, significand};
  }
  if (biased == 0) {
    if (significand == 0) return {Kind::kZero, negative, 0, 0};
    const int shift = std::countl_zero(significand);
    return {Kind::kFinite, negative, 1 - kBitZeroBias - shift, significand << shift};
  }
  if ((significand & kIntegerBit) == 0) return {Kind::kNaN, negative, 0, significand};
  return {Kind::kFinite, negative, biased - kBitZeroBias, significand};
}

inline soft_extended pack(bool negative, int biased, u64 significand) {
  const auto sign = static_cast<std::uint16_t>(negative ? kSignBit : 0);
  return soft_extended::from_bits(static_cast<std::uint16_t>(sign | biased), significand);
}

inline soft_extended zero(bool negative) {
  return pack(negative, 0, 0);
}
inline soft_extended infinity(bool negative) {
  return pack(negative, kMaxBiased, kIntegerBit);
}
// The x87's default NaN, the result of an invalid operation.
inline soft_extended default_nan() {
  return pack(true, kMaxBiased, kIntegerBit | kQuietBit);
}

inline soft_extended quieted(const Unpacked& nan) {
  return pack(nan.negative, kMaxBiased, nan.significand | kIntegerBit | kQuietBit);
}

// Rounds (w.hi + w.lo / 2^64) * 2^exponent, w.hi normalised, to the nearest
// extended value, ties to even.
inline soft_extended round_pack(bool negative, int exponent, Wide w) {
  int biased = exponent + kBitZeroBias;
  if (biased >= kMaxBiased) return infinity(negative);
  if (biased <= 0) {
    w = shift_right_sticky(w, 1 - biased);
    biased = 0;
  }
  if (w.lo > kHalf || (w.lo == kHalf && (w.hi & 1) != 0)) {
    ++w.hi;
    if (w.hi == 0) {  // carried out of the top bit
      w.hi = kIntegerBit;
      if (++biased == kMaxBiased) return infinity(negative);
    }
  }
  // A subnormal that rounds up to the integer bit is the smallest normal.
  if (biased == 0 && (w.hi & kIntegerBit) != 0) biased = 1;
  return pack(negative, biased, w.hi);
}

inline soft_extended add(const Unpacked& a, const Unpacked& b) {
  if (a.kind == Kind::kNaN) return quieted(a);
  if (b.kind == Kind::kNaN) return quieted(b);
  if (a.kind == Kind::kInfinity) {
    if (b.kind == Kind::kInfinity && a.negative != b.negative) return default_nan();
    return infinity(a.negative);
  }
  if (b.kind == Kind::kInfinity) return infinity(b.negative);
  if (a.kind == Kind::kZero) {
    if (b.kind == Kind::kZero) return zero(a.negative && b.negative);
    return round_pack(b.negative, b.exponent, {b.significand, 0});
  }
  if (b.kind == Kind::kZero)
    return round_pack(a.negative, a.exponent, {a.significand, 0});

  // The larger magnitude first; the other is aligned to it.
  const bool a_larger = a.exponent > b.exponent ||
                        (a.exponent == b.exponent && a.significand >= b.significand);
  const Unpacked& large = a_larger ? a : b;
  const Unpacked& small = a_larger ? b : a;
  const Wide aligned =
      shift_right_sticky({small.significand, 0}, large.exponent - small.exponent);
  int exponent = large.exponent;
  Wide sum;
  if (large.negative == small.negative) {
    sum.lo = aligned.lo;
    sum.hi = large.significand + aligned.hi;
    if (sum.hi < large.significand) {  // carry: one more integer bit
      sum = shift_right_sticky(sum, 1);
      sum.hi |= kIntegerBit;
      ++exponent;
    }
  } else {
    sum.lo = u64{0} - aligned.lo;
    sum.hi = large.significand - aligned.hi - (aligned.lo != 0);
    if (sum.hi == 0 && sum.lo == 0) return zero(false);
    if (sum.hi == 0) {
      sum = {sum.lo, 0};
      exponent -= 64;
    }
    const int shift = std::countl_zero(sum.hi);
    if (shift != 0) {
      sum = {(sum.hi << shift) | (sum.lo >> (64 - shift)), sum.lo << shift};
      exponent -= shift;
    }
  }
  return round_pack(large.negative, exponent, sum);
}

}  // namespace extended_internal

inline soft_extended operator+(soft_extended a, soft_extended b) {
  using namespace extended_internal;
  return add(unpack(a), unpack(b));
}

inline soft_extended operator-(soft_extended a, soft_extended b) {
  using namespace extended_internal;
  const Unpacked subtrahend = unpack(b);
  if (subtrahend.kind == Kind::kNaN) return add(unpack(a), subtrahend);
  return add(unpack(a), {subtrahend.kind, !subtrahend.negative, subtrahend.exponent,
                         subtrahend.significand});
}

inline soft_extended operator*(soft_extended a, soft_extended b) {
  using namespace extended_internal;
  const Unpacked x = unpack(a), y = unpack(b);
  if (x.kind == Kind::kNaN) return quieted(x);
  if (y.kind == Kind::kNaN) return quieted(y);
  const bool negative = x.negative != y.negative;
  if (x.kind == Kind::kInfinity || y.kind == Kind::kInfinity) {
    if (x.kind == Kind::kZero || y.kind == Kind::kZero) return default_nan();
    return infinity(negative);
  }
  if (x.kind == Kind::kZero || y.kind == Kind::kZero) return zero(negative);
  Wide product = multiply(x.significand, y.significand);
  int exponent = x.exponent + y.exponent + 64;
  if ((product.hi & kIntegerBit) == 0) {
    product = {(product.hi << 1) | (product.lo >> 63), product.lo << 1};
    --exponent;
  }
  return round_pack(negative, exponent, product);
}

inline soft_extended operator/(soft_extended a, soft_extended b) {
  using namespace extended_internal;
  const Unpacked x = unpack(a), y = unpack(b);
  if (x.kind == Kind::kNaN) return quieted(x);
  if (y.kind == Kind::kNaN) return quieted(y);
  const bool negative = x.negative != y.negative;
  if (x.kind == Kind::kInfinity) {
    return y.kind == Kind::kInfinity ? default_nan() : infinity(negative);
  }
  if (y.kind == Kind::kInfinity) return zero(negative);
  if (y.kind == Kind::kZero) {
    return x.kind == Kind::kZero ? default_nan() : infinity(negative);
  }
  if (x.kind == Kind::kZero) return zero(negative);

  // Two 64-bit digits of the quotient, the first with its top bit set; the
  // last remainder only says whether anything is left.
  u64 high = x.significand, low = 0;
  int exponent = x.exponent - y.exponent - 64;
  if (high >= y.significand) {
    low = high << 63;
    high >>= 1;
    ++exponent;
  }
  u64 remainder = 0;
  Wide quotient;
  quotient.hi = divide(high, low, y.significand, remainder);
  quotient.lo = divide(remainder, 0, y.significand, remainder);
  quotient.lo |= remainder != 0;
  return round_pack(negative, exponent, quotient);
}

inline soft_extended::operator double() const {
  using namespace extended_internal;
  const Unpacked x = unpack(*this);
  const u64 sign = x.negative ? kIntegerBit : 0;
  constexpr u64 kInfinityBits = u64{0x7FF} << 52;
  switch (x.kind) {
    case Kind::kZero:
      return std::bit_cast<double>(sign);
    case Kind::kInfinity:
      return std::bit_cast<double>(sign | kInfinityBits);
    case Kind::kNaN:
      return std::bit_cast<double>(sign | kInfinityBits | (u64{1} << 51) |
                                   ((x.significand << 1) >> 12));
    case Kind::kFinite:
      break;
  }
  // value = significand * 2^exponent; the double's biased exponent, were the
  // integer bit its leading bit:
  const int biased = x.exponent + 63 + 1023;
  if (biased >= 0x7FF) return std::bit_cast<double>(sign | kInfinityBits);
  // Keep 53 bits, fewer for a subnormal.
  const int shift = biased >= 1 ? 11 : 12 - biased;
  Wide w = shift_right_sticky({x.significand, 0}, shift);
  if (w.lo > kHalf || (w.lo == kHalf && (w.hi & 1) != 0)) ++w.hi;
  // The integer bit lands in the exponent field: a carry out of the mantissa
  // raises the exponent, past the largest double to the infinity's bits.
  const u64 exponent_field = biased >= 1 ? static_cast<u64>(biased - 1) << 52 : 0;
  return std::bit_cast<double>(sign | (exponent_field + w.hi));
}

}  // namespace support

#endif  // SUPPORT_EXTENDED_H_
