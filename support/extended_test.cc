#include "support/extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>

// The random sweeps' size per operation; bench/ builds a longer run.
#ifndef EXTENDED_DIFFERENTIAL_PAIRS
#define EXTENDED_DIFFERENTIAL_PAIRS 1000000
#endif

namespace support {
namespace {

using u64 = std::uint64_t;

struct Bits {
  std::uint16_t sign_exponent;
  u64 significand;

  bool nan() const {
    return (sign_exponent & 0x7FFF) == 0x7FFF && (significand << 1) != 0;
  }
  // NaNs match one another whatever their payload.
  bool same(const Bits& other) const {
    if (nan() || other.nan()) return nan() && other.nan();
    return sign_exponent == other.sign_exponent && significand == other.significand;
  }
};

std::ostream& operator<<(std::ostream& out, const Bits& b) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X %016llX", b.sign_exponent,
                static_cast<unsigned long long>(b.significand));
  return out << text;
}

Bits bits(soft_extended x) {
  return {x.sign_exponent(), x.significand()};
}
soft_extended soft(Bits b) {
  return soft_extended::from_bits(b.sign_exponent, b.significand);
}

u64 double_bits(double d) {
  return std::bit_cast<u64>(d);
}

// ---------------------------------------------------------------------------
// Pinned cases: the emulation alone, on every host.

enum class Op { kAdd, kSub, kMul, kDiv };

// The operation in either arithmetic: soft_extended, or native long double.
template <typename Real>
Real apply(Op op, Real a, Real b) {
  switch (op) {
    case Op::kAdd:
      return a + b;
    case Op::kSub:
      return a - b;
    case Op::kMul:
      return a * b;
    case Op::kDiv:
      return a / b;
  }
  return Real{};
}

constexpr u64 kOne = u64{1} << 63;
constexpr Bits kPlusZero{0x0000, 0};
constexpr Bits kMinusZero{0x8000, 0};
constexpr Bits kPlusOne{0x3FFF, kOne};
constexpr Bits kMinusOne{0xBFFF, kOne};
constexpr Bits kTwo{0x4000, kOne};
constexpr Bits kThree{0x4000, kOne | kOne >> 1};
constexpr Bits kInfinity{0x7FFF, kOne};
constexpr Bits kMinusInfinity{0xFFFF, kOne};
constexpr Bits kNaN{0xFFFF, kOne | kOne >> 1};
constexpr Bits kLargest{0x7FFE, ~u64{0}};
constexpr Bits kSmallestNormal{0x0001, kOne};
constexpr Bits kLargestSubnormal{0x0000, ~u64{0} >> 1};
constexpr Bits kSmallestSubnormal{0x0000, 1};

TEST(SoftExtended, PinnedOperations) {
  const struct {
    Bits a;
    Op op;
    Bits b;
    Bits result;
  } cases[] = {
      {kPlusOne, Op::kDiv, kThree, {0x3FFD, 0xAAAAAAAAAAAAAAABu}},
      {kTwo, Op::kDiv, kThree, {0x3FFE, 0xAAAAAAAAAAAAAAABu}},
      {kPlusOne, Op::kAdd, kTwo, kThree},
      {kThree, Op::kSub, kTwo, kPlusOne},
      {kThree, Op::kMul, kThree, {0x4002, kOne | kOne >> 3}},
      // Ties at 64 bits go to the even significand.
      {kPlusOne, Op::kAdd, {0x3FBF, kOne}, kPlusOne},
      {{0x3FFF, kOne | 1}, Op::kAdd, {0x3FBF, kOne}, {0x3FFF, kOne | 2}},
      {kPlusOne, Op::kSub, {0x3FBF, kOne}, {0x3FFE, ~u64{0}}},      // exact
      {kPlusOne, Op::kSub, {0x3FBE, kOne}, kPlusOne},               // a tie below 1
      {kPlusOne, Op::kSub, {0x3FBE, kOne | 1}, {0x3FFE, ~u64{0}}},  // just past it
      {{0x3FFF, ~u64{0}}, Op::kAdd, {0x3FBF, kOne}, kTwo},          // carries out
      {{0x401F, 0xFFFFFFFF00000000u},
       Op::kMul,
       {0x401F, kOne | kOne >> 32},
       {0x403F, ~u64{0}}},  // (2^33 - 2) (2^32 + 1), exact
      // Signed zeros.
      {kPlusOne, Op::kSub, {0x3FFE, ~u64{0}}, {0x3FBF, kOne}},  // all bits cancel
      {kPlusOne, Op::kSub, kPlusOne, kPlusZero},
      {kMinusOne, Op::kAdd, kPlusOne, kPlusZero},
      {kMinusZero, Op::kAdd, kMinusZero, kMinusZero},
      {kMinusZero, Op::kAdd, kPlusZero, kPlusZero},
      {kMinusZero, Op::kSub, kPlusZero, kMinusZero},
      {kMinusZero, Op::kMul, kPlusOne, kMinusZero},
      {kMinusOne, Op::kMul, kPlusZero, kMinusZero},
      {kPlusZero, Op::kDiv, kMinusOne, kMinusZero},
      {kMinusOne, Op::kDiv, kInfinity, kMinusZero},
      {kMinusZero, Op::kAdd, kPlusOne, kPlusOne},
      // Subnormal results, their ties and underflow to zero.
      {kSmallestNormal, Op::kDiv, kTwo, {0x0000, kOne >> 1}},
      {kSmallestNormal, Op::kSub, kSmallestSubnormal, kLargestSubnormal},
      {kLargestSubnormal, Op::kAdd, kSmallestSubnormal, kSmallestNormal},
      {kSmallestSubnormal, Op::kMul, {0x3FFE, kOne}, kPlusZero},  // tie to 0
      {{0x0000, 3}, Op::kMul, {0x3FFE, kOne}, {0x0000, 2}},       // tie to 2
      {kSmallestSubnormal, Op::kMul, {0x3FFE, kOne | 1}, kSmallestSubnormal},
      {{0x8000, 5}, Op::kDiv, {0x4000, kOne}, {0x8000, 2}},  // -2.5 -> -2
      {kSmallestNormal, Op::kMul, kSmallestNormal, kPlusZero},
      // Subnormal near ties that only bits shifted out decide.
      {{0x1FFF, kOne | 1}, Op::kMul, {0x1FFF, kOne | 1}, {0x0000, kOne >> 2 | 1}},
      {{0x1FDF, kOne | 1}, Op::kMul, {0x1FE0, ~u64{0}}, kSmallestSubnormal},
      {kLargestSubnormal, Op::kMul, {0x3FFF, kOne | 1}, kSmallestNormal},
      // Overflow.
      {kLargest, Op::kAdd, kLargest, kInfinity},
      {kLargest, Op::kMul, {0xC000, kOne}, kMinusInfinity},
      {kLargest, Op::kDiv, {0x3FFE, kOne}, kInfinity},
      {kPlusOne, Op::kDiv, kMinusZero, kMinusInfinity},
      {kLargest, Op::kAdd, {0x7FBD, kOne}, kLargest},   // a quarter of an ulp
      {kLargest, Op::kAdd, {0x7FBE, kOne}, kInfinity},  // half: a tie, to even
      // Infinities and NaNs.
      {kInfinity, Op::kAdd, kLargest, kInfinity},
      {kInfinity, Op::kSub, kInfinity, kNaN},
      {kInfinity, Op::kMul, kPlusZero, kNaN},
      {kPlusZero, Op::kDiv, kMinusZero, kNaN},
      {kInfinity, Op::kDiv, kMinusInfinity, kNaN},
      {kNaN, Op::kMul, kPlusOne, kNaN},
      {kPlusOne, Op::kSub, kNaN, kNaN},
  };
  for (const auto& c : cases) {
    const Bits result = bits(apply(c.op, soft(c.a), soft(c.b)));
    EXPECT_TRUE(result.same(c.result)) << c.a << " op " << static_cast<int>(c.op) << " "
                                       << c.b << " -> " << result << ", not " << c.result;
  }
}

TEST(SoftExtended, ConvertsDoublesAndIntsExactly) {
  const struct {
    soft_extended value;
    Bits bits;
  } cases[] = {
      {1.0, kPlusOne},
      {-0.0, kMinusZero},
      {0.1, {0x3FFB, 0xCCCCCCCCCCCCD000u}},
      {0x1p-1074, {0x3BCD, kOne}},
      {-0x1.8p-1070, {0xBBD1, kOne | kOne >> 1}},
      {1.7976931348623157e308, {0x43FE, 0xFFFFFFFFFFFFF800u}},
      {std::bit_cast<double>(u64{0x7FF0000000000000}), kInfinity},
      {std::bit_cast<double>(u64{0xFFF0000000000000}), kMinusInfinity},
      {0, kPlusZero},
      {-1, kMinusOne},
      {3, kThree},
      {INT_MAX, {0x401D, 0xFFFFFFFE00000000u}},
      {INT_MIN, {0xC01E, kOne}},
  };
  for (const auto& c : cases) EXPECT_TRUE(bits(c.value).same(c.bits)) << bits(c.value);
  EXPECT_TRUE(bits(std::bit_cast<double>(u64{0x7FF8000000000001})).nan());
  constexpr soft_extended kConstant = 360.0;  // usable in constant expressions
  static_assert(kConstant.sign_exponent() == 0x4007);
}

TEST(SoftExtended, RoundsToDouble) {
  const struct {
    Bits value;
    u64 result;
  } cases[] = {
      {kPlusOne, 0x3FF0000000000000},
      {kMinusZero, 0x8000000000000000},
      {{0x3FFD, 0xAAAAAAAAAAAAAAABu}, 0x3FD5555555555555},  // 1/3
      {{0x3FFF, kOne | 0x400}, 0x3FF0000000000000},         // tie, even below
      {{0x3FFF, kOne | 0xC00}, 0x3FF0000000000002},         // tie, even above
      {{0x3FFF, kOne | 0x401}, 0x3FF0000000000001},
      {{0x3FFF, ~u64{0}}, 0x4000000000000000},  // carries into the exponent
      {{0x3BCD, kOne}, 0x0000000000000001},     // the smallest subnormal
      {{0x3BCC, kOne}, 0x0000000000000000},     // half of it: a tie, to 0
      {{0x3BCC, kOne | 1}, 0x0000000000000001},
      {{0xBBCE, kOne | kOne >> 1}, 0x8000000000000003},  // exact
      {{0x3C00, ~u64{0}}, 0x0010000000000000},  // rounds up to the smallest normal
      {{0x43FE, ~u64{0}}, 0x7FF0000000000000},  // past the largest double
      {{0x43FE, 0xFFFFFFFFFFFFF800u}, 0x7FEFFFFFFFFFFFFF},
      {{0xC3FF, kOne}, 0xFFF0000000000000},
      {kSmallestSubnormal, 0x0000000000000000},
      {kMinusInfinity, 0xFFF0000000000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(double_bits(static_cast<double>(soft(c.value))), c.result) << c.value;
  }
  EXPECT_TRUE(std::isnan(static_cast<double>(soft(kNaN))));
}

// ---------------------------------------------------------------------------
// Differential sweeps against long double, where that is the x87 format.

// The x87 layout: significand, then sign and exponent. Through a buffer of at
// least those 10 bytes, so that a narrower long double is never overrun
// (the sweeps skip there).
constexpr std::size_t kX87Bytes = 10;
using LongDoubleBytes =
    std::array<unsigned char, std::max(sizeof(long double), kX87Bytes)>;

Bits bits(long double x) {
  LongDoubleBytes raw{};
  std::memcpy(raw.data(), &x, sizeof x);
  Bits b;
  std::memcpy(&b.significand, raw.data(), sizeof b.significand);
  std::memcpy(&b.sign_exponent, raw.data() + sizeof b.significand,
              sizeof b.sign_exponent);
  return b;
}

long double native(Bits b) {
  LongDoubleBytes raw{};
  std::memcpy(raw.data(), &b.significand, sizeof b.significand);
  std::memcpy(raw.data() + sizeof b.significand, &b.sign_exponent,
              sizeof b.sign_exponent);
  long double x = 0;
  std::memcpy(&x, raw.data(), sizeof x);
  return x;
}

// Operands drawn to reach every path: plain doubles, any encoding, close
// exponents (cancellation, alignment by up to 130 bits), short significands
// (exact results and ties), and exponents whose result is subnormal or
// overflows; now and then a zero, an infinity, a NaN or the operand itself.
class Operands {
 public:
  explicit Operands(Op op) : op_(op) {}

  void next(Bits& a, Bits& b) {
    switch (random() % 6) {
      case 0:
        a = bits(static_cast<long double>(any_double()));
        b = bits(static_cast<long double>(any_double()));
        break;
      case 1:
        a = any_extended(exponent_in(0, 0x7FFF), significand());
        b = any_extended(exponent_in(0, 0x7FFF), significand());
        break;
      case 2:
        a = any_extended(exponent_in(1, 0x7FFE), significand());
        b = any_extended(a.sign_exponent + exponent_in(-130, 131), significand());
        break;
      case 3:
        a = any_extended(exponent_in(0x3F00, 0x4100), short_significand());
        b = any_extended(a.sign_exponent + exponent_in(-70, 71), short_significand());
        break;
      case 4: {
        // The biased exponent the result lands near: subnormal, or overflowing.
        const int target =
            random() % 2 ? exponent_in(-70, 4) : exponent_in(0x7FFB, 0x8002);
        a = any_extended(exponent_in(1, 0x7FFE),
                         random() % 2 ? significand() : short_significand());
        int other = target;
        if (op_ == Op::kMul) other = target - a.sign_exponent + 0x3FFF;
        if (op_ == Op::kDiv) other = a.sign_exponent - target + 0x3FFF;
        if (op_ == Op::kAdd || op_ == Op::kSub) {
          a = any_extended(std::clamp(target, 0, 0x7FFE), significand());
          other = a.sign_exponent + exponent_in(-3, 4);
        }
        b = any_extended(other, random() % 2 ? significand() : short_significand());
        break;
      }
      default:
        a = any_extended(exponent_in(0, 0x7FFF), significand());
        b = special(a);
        if (random() % 4 == 0) a = special(b);  // zeros of either sign, both
        if (random() % 2) std::swap(a, b);
        break;
    }
    if (random() % 2) a.sign_exponent ^= 0x8000;
    if (random() % 2) b.sign_exponent ^= 0x8000;
  }

  double any_double() {
    // Every encoding: subnormal, huge, infinite, NaN.
    return std::bit_cast<double>(random());
  }

  // A canonical encoding with the biased exponent clamped to the format.
  Bits any_extended(int biased, u64 fraction) {
    biased = std::clamp(biased, 0, 0x7FFF);
    u64 significand = fraction | kOne;
    if (biased == 0) significand = fraction & ~kOne;
    if (biased == 0x7FFF && random() % 2) significand = kOne;  // an infinity
    return {static_cast<std::uint16_t>(biased), significand};
  }

  int exponent_in(int low, int end) {
    return low + static_cast<int>(random() % static_cast<u64>(end - low));
  }
  u64 significand() { return random(); }
  // A few bits at the top, anywhere from 1 to 64 of them; often with the
  // lowest bit too, or inverted: ties and near ties that only the lowest bit
  // decides.
  u64 short_significand() {
    const int width = 1 + static_cast<int>(random() % 64);
    u64 top = width == 64 ? random() : (random() | 1) << (64 - width);
    switch (random() % 4) {
      case 0:
        return top | 1;
      case 1:
        return ~top | kOne;
      default:
        return top;
    }
  }

  u64 random() { return engine_(); }

 private:
  Bits special(const Bits& other) {
    switch (random() % 4) {
      case 0:
        return kPlusZero;
      case 1:
        return other;
      case 2:
        return kInfinity;
      default:
        return {0x7FFF, kOne | random()};
    }
  }

  Op op_;
  std::mt19937_64 engine_{20261222};
};

class X87Host : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kLongDoubleIsX87) GTEST_SKIP() << "long double is not the x87 format here";
  }
};

class Differential : public X87Host, public ::testing::WithParamInterface<Op> {};

TEST_P(Differential, EveryOperationGivesTheBitsOfTheX87) {
  const Op op = GetParam();
  Operands operands(op);
  int mismatches = 0;
  for (long i = 0; i < EXTENDED_DIFFERENTIAL_PAIRS && mismatches < 10; ++i) {
    Bits a, b;
    operands.next(a, b);
    const Bits want = bits(apply(op, native(a), native(b)));
    const Bits got = bits(apply(op, soft(a), soft(b)));
    if (!got.same(want)) {
      ++mismatches;
      ADD_FAILURE() << a << " op " << static_cast<int>(op) << " " << b << " -> " << got
                    << ", the x87 gives " << want;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SoftExtended, Differential,
                         ::testing::Values(Op::kAdd, Op::kSub, Op::kMul, Op::kDiv));

TEST_F(X87Host, ConversionsGiveTheBitsOfTheX87) {
  Operands operands(Op::kAdd);
  int mismatches = 0;
  for (long i = 0; i < EXTENDED_DIFFERENTIAL_PAIRS && mismatches < 10; ++i) {
    const double d = operands.any_double();
    const int n = static_cast<int>(operands.random());
    // Biased exponents across double's range and past it, with the bits below
    // double's last often a tie.
    Bits x = operands.any_extended(operands.exponent_in(0x3BCD - 70, 0x43FE + 3),
                                   operands.significand());
    if (operands.random() % 2) x.significand = (x.significand & ~u64{0x7FF}) | 0x400;
    if (operands.random() % 2) x.sign_exponent ^= 0x8000;
    const double rounded = static_cast<double>(soft(x));
    const double native_rounded = static_cast<double>(native(x));
    const bool same_double = double_bits(rounded) == double_bits(native_rounded) ||
                             (std::isnan(rounded) && std::isnan(native_rounded));
    if (!bits(soft_extended(d)).same(bits(static_cast<long double>(d))) ||
        !bits(soft_extended(n)).same(bits(static_cast<long double>(n))) || !same_double) {
      ++mismatches;
      ADD_FAILURE() << "double " << double_bits(d) << ", int " << n << ", to double "
                    << x;
    }
  }
}

}  // namespace
}  // namespace support
