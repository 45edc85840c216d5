#include "calc/trig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <span>
#include <vector>

#include "calc/trig_internal.h"

#ifndef TRIG_DIFFERENTIAL_ARGUMENTS
#define TRIG_DIFFERENTIAL_ARGUMENTS 2000000
#endif

namespace calc {
namespace {

using trig_internal::U128;

std::uint64_t bits_of(double value) {
  return std::bit_cast<std::uint64_t>(value);
}
double from_bits(std::uint64_t bits) {
  return std::bit_cast<double>(bits);
}

// Arguments and their sine and cosine rounded to nearest from a 3000-bit
// evaluation. The degree rows take the argument the geometry passes: the
// angle times the degree factor at extended precision, stored as a double.
TEST(Trig, PinnedArguments) {
  const struct {
    std::uint64_t x, sine, cosine;
    const char* what;
  } cases[] = {
      {0x0000000000000000, 0x0000000000000000, 0x3FF0000000000000, "+0"},
      {0x8000000000000000, 0x8000000000000000, 0x3FF0000000000000, "-0"},
      {0x0000000000000001, 0x0000000000000001, 0x3FF0000000000000, "smallest subnormal"},
      {0x800FFFFFFFFFFFFF, 0x800FFFFFFFFFFFFF, 0x3FF0000000000000, "-largest subnormal"},
      {0x8010000000000000, 0x8010000000000000, 0x3FF0000000000000, "-DBL_MIN"},
      {0x3E3FFFFFFFFFFFFF, 0x3E3FFFFFFFFFFFFF, 0x3FF0000000000000, "below 2^-27"},
      {0x3E40000000000000, 0x3E40000000000000, 0x3FF0000000000000, "2^-27"},
      {0x3E4FFFFFFFFFFFFF, 0x3E4FFFFFFFFFFFFF, 0x3FEFFFFFFFFFFFFF, "below 2^-26"},
      {0x3E50000000000000, 0x3E50000000000000, 0x3FEFFFFFFFFFFFFF, "2^-26"},
      {0x3FE0000000000000, 0x3FDEAEE8744B05F0, 0x3FEC1528065B7D50, "0.5"},
      {0x3FE7FFFFFFFFFFFF, 0x3FE5CFFC16BF8F0D, 0x3FE769FEC6552120, "below 0.75"},
      {0x3FE8000000000000, 0x3FE5CFFC16BF8F0D, 0x3FE769FEC655211F, "0.75"},
      {0x3FF921FB54442D16, 0x3FF0000000000000, 0x3CC234C4C6628B81, "pi/2 - 2 ulp"},
      {0x3FF921FB54442D17, 0x3FF0000000000000, 0x3CB469898CC51702, "pi/2 - 1 ulp"},
      {0x3FF921FB54442D18, 0x3FF0000000000000, 0x3C91A62633145C07, "pi/2 rounded"},
      {0x3FF921FB54442D19, 0x3FF0000000000000, 0xBCA72CECE675D1FD, "pi/2 + 1 ulp"},
      {0x3FF921FB54442D1A, 0x3FF0000000000000, 0xBCBB9676733AE8FE, "pi/2 + 2 ulp"},
      {0x400921FB54442D18, 0x3CA1A62633145C07, 0xBFF0000000000000, "pi rounded"},
      {0xC00921FB54442D18, 0xBCA1A62633145C07, 0xBFF0000000000000, "-pi rounded"},
      {0x3FF921FB54442D28, 0x3FF0000000000000, 0xBCEF72CECE675D20, "90 degrees"},
      {0x400921FB54442D28, 0xBCFF72CECE675D20, 0xBFF0000000000000, "180 degrees"},
      {0x4012D97C7F3321DE, 0xBFF0000000000000, 0x3D07961B1ACD85D8, "270 degrees"},
      {0x401921FB54442D28, 0x3D0F72CECE675D20, 0x3FF0000000000000, "360 degrees"},
      {0x401F6A7A29553872, 0x3FF0000000000000, 0xBD13A7C141009A34, "450 degrees"},
      {0x4022D97C7F3321DE, 0xBD17961B1ACD85D8, 0xBFF0000000000000, "540 degrees"},
      {0x4025FDBBE9BBA783, 0xBFF0000000000000, 0x3D1B8474F49A717C, "630 degrees"},
      {0x402921FB54442D28, 0x3D1F72CECE675D20, 0x3FF0000000000000, "720 degrees"},
      {0xBFF921FB54442D28, 0xBFF0000000000000, 0xBCEF72CECE675D20, "-90 degrees"},
      {0xC00921FB54442D28, 0x3CFF72CECE675D20, 0xBFF0000000000000, "-180 degrees"},
      {0xC01921FB54442D28, 0xBD0F72CECE675D20, 0x3FF0000000000000, "-360 degrees"},
      {0x4083A28C59D54347, 0x3D7811B19140C0C1, 0x3FF0000000000000, "36000 degrees"},
      {0x40B88B2F704A9419, 0x3DAE961DF590F0F1, 0x3FF0000000000000, "360000 degrees"},
      {0x40EEADFB4C5D391F, 0x3DE2DDD2B97A9697, 0x3FF0000000000000, "3600000 degrees"},
      {0x41A4CE527A661C20, 0xBFEF838B6A19D990, 0x3FC63A1D8A7D0C0A, "1e10 degrees"},
      {0x43E0000000000000, 0x3FEFFF6DFD42DC54, 0x3F882AA375B3C33E, "2^63"},
      {0x43F0000000000001, 0x3FE3A16092BEFA68, 0xBFE9458057E5F704, "2^64 + 1 ulp"},
      {0x4480F0CF064DD592, 0xBFEB453AB76BF397, 0x3FE0BE2CEF01C8F4, "1e22"},
      {0xC480F0CF064DD592, 0x3FEB453AB76BF397, 0x3FE0BE2CEF01C8F4, "-1e22"},
      {0x7E37E43C8800759C, 0xBFEA2C16B010E385, 0xBFE2699022ADC4C1, "1e300"},
      {0x7FE0000000000000, 0x3FE205248CBDB760, 0xBFEA719F26C232BF, "2^1023"},
      {0x7FEFFFFFFFFFFFFF, 0x3F7452FC98B34E97, 0xBFEFFFE62ECFAB75, "DBL_MAX"},
      {0xFFEFFFFFFFFFFFFF, 0xBF7452FC98B34E97, 0xBFEFFFE62ECFAB75, "-DBL_MAX"},
      // 6381956970095103 * 2^797, the double nearest a multiple of pi/2.
      {0x7506AC5B262CA1FF, 0x3FF0000000000000, 0xBC214AE72E6BA22F, "nearest a quadrant"},
      // Not finite: the x86 default NaN for an infinity, a NaN quieted.
      {0x7FF0000000000000, 0xFFF8000000000000, 0xFFF8000000000000, "+inf"},
      {0xFFF0000000000000, 0xFFF8000000000000, 0xFFF8000000000000, "-inf"},
      {0x7FF8000000000000, 0x7FF8000000000000, 0x7FF8000000000000, "NaN"},
      {0xFFF8000000000123, 0xFFF8000000000123, 0xFFF8000000000123, "-NaN with payload"},
      {0x7FF0000000000001, 0x7FF8000000000001, 0x7FF8000000000001, "signalling NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bits_of(sine(from_bits(c.x))), c.sine) << c.what;
    EXPECT_EQ(bits_of(cosine(from_bits(c.x))), c.cosine) << c.what;
  }
}

// The 32-bit halves against the compiler's 128-bit products.
TEST(Trig, PortableMultiplyGivesTheExactProduct) {
  const std::uint64_t max = ~std::uint64_t{0};
  EXPECT_EQ(trig_internal::multiply_portable(max, max), (U128{max - 1, 1}));
  EXPECT_EQ(trig_internal::multiply_portable(0, max), (U128{0, 0}));
  EXPECT_EQ(trig_internal::multiply_portable(std::uint64_t{1} << 63, 2), (U128{1, 0}));
  EXPECT_EQ(trig_internal::multiply_portable(0xFFFFFFFF, 0xFFFFFFFF),
            (U128{0, 0xFFFFFFFE00000001}));
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t a = random() >> (random() % 64), b = random() >> (random() % 64);
    const U128 product = trig_internal::multiply_portable(a, b);
    EXPECT_EQ(trig_internal::multiply(a, b), product) << a << " " << b;
#ifdef __SIZEOF_INT128__
    __extension__ typedef unsigned __int128 uint128;
    const uint128 exact = static_cast<uint128>(a) * b;
    ASSERT_EQ(product, (U128{static_cast<std::uint64_t>(exact >> 64),
                             static_cast<std::uint64_t>(exact)}))
        << a << " " << b;
#endif
  }
}

// Fixed-point numbers of 32-bit limbs, least significant first, for checking
// the tables against pi computed here.
using Limbs = std::vector<std::uint32_t>;

void divide(Limbs& value, std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (std::size_t i = value.size(); i-- > 0;) {
    const std::uint64_t part = remainder << 32 | value[i];
    value[i] = static_cast<std::uint32_t>(part / divisor);
    remainder = part % divisor;
  }
}

void add_to(Limbs& sum, const Limbs& term, bool subtract) {
  std::int64_t carry = 0;
  for (std::size_t i = 0; i < sum.size(); ++i) {
    const std::int64_t part = std::int64_t{sum[i]} + carry +
                              (subtract ? -std::int64_t{term[i]} : std::int64_t{term[i]});
    sum[i] = static_cast<std::uint32_t>(part);
    carry = part >> 32;  // arithmetic shift: -1, 0 or 1
  }
}

bool is_zero(const Limbs& value) {
  for (const std::uint32_t limb : value)
    if (limb != 0) return false;
  return true;
}

// scale * atan(1/n), with `fraction` limbs below the point.
Limbs scaled_arctan_inverse(std::uint32_t n, std::uint32_t scale, std::size_t fraction) {
  Limbs sum(fraction + 1), power(fraction + 1);
  power[fraction] = scale;
  divide(power, n);
  for (std::uint32_t k = 0; !is_zero(power); ++k) {
    Limbs term = power;
    divide(term, 2 * k + 1);
    add_to(sum, term, k % 2 == 1);
    divide(power, n * n);
  }
  return sum;
}

// 64 bits of a fixed-point number from bit `from` up.
std::uint64_t bits_at(const Limbs& value, std::size_t from) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 64; ++i) {
    const std::size_t bit = from + i;
    if (bit / 32 < value.size() && (value[bit / 32] >> (bit % 32) & 1))
      bits |= std::uint64_t{1} << i;
  }
  return bits;
}

// pi by Machin's formula, 16 atan(1/5) - 4 atan(1/239), to 1536 bits; the
// table of 2/pi times it must give 2 to within the table's truncation.
TEST(Trig, TablesAgreeWithPiComputedHere) {
  constexpr std::size_t kPiLimbs = 48;
  Limbs pi = scaled_arctan_inverse(5, 16, kPiLimbs);
  add_to(pi, scaled_arctan_inverse(239, 4, kPiLimbs), true);
  ASSERT_EQ(pi[kPiLimbs], 3u);
  // pi/4 * 2^128 is pi * 2^126, rounded.
  const std::size_t point = 32 * kPiLimbs;
  const std::uint64_t round = bits_at(pi, point - 127) & 1;
  U128 pi_over_4{bits_at(pi, point - 62), bits_at(pi, point - 126)};
  pi_over_4.lo += round;
  if (pi_over_4.lo < round) ++pi_over_4.hi;
  EXPECT_EQ(trig_internal::pi_over_4(), pi_over_4);

  const auto words = trig_internal::two_over_pi();
  Limbs two_over_pi;
  for (std::size_t i = words.size(); i-- > 0;) {
    two_over_pi.push_back(static_cast<std::uint32_t>(words[i]));
    two_over_pi.push_back(static_cast<std::uint32_t>(words[i] >> 32));
  }
  Limbs product(two_over_pi.size() + pi.size() + 1);
  for (std::size_t i = 0; i < two_over_pi.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < pi.size(); ++j) {
      const std::uint64_t part =
          std::uint64_t{two_over_pi[i]} * pi[j] + product[i + j] + carry;
      product[i + j] = static_cast<std::uint32_t>(part);
      carry = part >> 32;
    }
    product[i + pi.size()] = static_cast<std::uint32_t>(carry);
  }
  // The product is just below 2: 1.111... in its top 1270 fraction bits.
  const std::size_t product_point = 32 * (two_over_pi.size() + kPiLimbs);
  EXPECT_EQ(bits_at(product, product_point), 1u);
  for (std::size_t bit = product_point - 1270; bit < product_point; bit += 64) {
    const std::size_t count = std::min<std::size_t>(64, product_point - bit);
    const std::uint64_t ones =
        count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    ASSERT_EQ(bits_at(product, bit) & ones, ones) << "bit " << bit;
  }
}

// terms[k] = 2^127 / (2k + b)!, rounded: terms[k] * (2k + b - 1)(2k + b) is
// terms[k - 1] to within the two roundings.
void expect_factorial_series(std::span<const U128> terms, std::uint64_t b) {
  EXPECT_EQ(terms[0], (U128{std::uint64_t{1} << 63, 0}));
  for (std::size_t k = 1; k < terms.size(); ++k) {
    const std::uint64_t factor = (2 * k + b - 1) * (2 * k + b);
    const U128 low = trig_internal::multiply(terms[k].lo, factor);
    const U128 scaled{low.hi + terms[k].hi * factor, low.lo};
    const U128 previous = terms[k - 1];
    const bool above =
        scaled.hi > previous.hi || (scaled.hi == previous.hi && scaled.lo >= previous.lo);
    const U128 a = above ? scaled : previous, c = above ? previous : scaled;
    const std::uint64_t difference_hi = a.hi - c.hi - (a.lo < c.lo ? 1 : 0);
    EXPECT_EQ(difference_hi, 0u) << k;
    EXPECT_LE(a.lo - c.lo, factor / 2 + 1) << k;
  }
}

TEST(Trig, TaylorTermsAreInverseFactorials) {
  expect_factorial_series(trig_internal::sine_terms(), 1);
  expect_factorial_series(trig_internal::cosine_terms(), 0);
}

// Random doubles: a third with any exponent, a third from 2^-30 to 2^40 (the
// geometry's arguments), a third within a few ulps of a multiple of pi/2.
class Arguments {
 public:
  explicit Arguments(std::uint64_t seed) : random_(seed) {}
  double next() {
    const std::uint64_t bits = random_();
    const std::uint64_t sign = bits & (std::uint64_t{1} << 63);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    switch (count_++ % 3) {
      case 0:
        return from_bits(sign | (random_() % 2047) << 52 | fraction);
      case 1:
        return from_bits(sign | (993 + random_() % 70) << 52 | fraction);
      default: {
        // multiple * (pi/2 rounded), truncated to a double in integers, so
        // that no host's floating point takes part; then a few ulps off.
        const std::uint64_t multiple = (random_() >> (random_() % 64)) | 1;
        const U128 product = trig_internal::multiply(multiple, 0x1921FB54442D18);
        const int zeros = product.hi != 0 ? std::countl_zero(product.hi)
                                          : 64 + std::countl_zero(product.lo);
        const int top = 127 - zeros;  // product's top bit: the value is 2^(top - 52)
        const std::uint64_t significand =
            zeros >= 64  ? product.lo << (zeros - 64)
            : zeros == 0 ? product.hi
                         : product.hi << zeros | product.lo >> (64 - zeros);
        const int biased = top - 52 + 1023;
        const auto exponent = static_cast<std::uint64_t>(biased);
        const std::uint64_t near =
            sign | exponent << 52 | (significand >> 11 & ((std::uint64_t{1} << 52) - 1));
        return from_bits(near + random_() % 9 - 4);
      }
    }
  }

 private:
  std::mt19937_64 random_;
  std::uint64_t count_ = 0;
};

// Against glibc's sinl and cosl of the same double, accurate to about 64 bits
// where long double is the x87 format: wherever their result is not within a
// few of its ulps of a midpoint between doubles, it rounds to the correct
// double. Also counts how often the double sin and cos of the C library
// differ from ours, for information.
TEST(Trig, AgreesWithLongDoubleOnUnambiguousArguments) {
#if defined(__x86_64__) && defined(__GLIBC__) && LDBL_MANT_DIG == 64
  Arguments arguments(20261222);
  long compared = 0, ambiguous = 0, library_differs = 0;
  for (long i = 0; i < TRIG_DIFFERENTIAL_ARGUMENTS; ++i) {
    const double x = arguments.next();
    for (const bool is_sine : {true, false}) {
      const long double exact = is_sine ? sinl(x) : cosl(x);
      const double nearest = static_cast<double>(exact);
      const long double tolerance = std::fabs(exact) * 0x1p-60L;
      const double below = std::nextafter(nearest, -INFINITY);
      const double above = std::nextafter(nearest, INFINITY);
      if (std::fabs(exact - (static_cast<long double>(nearest) + below) / 2) <=
              tolerance ||
          std::fabs(exact - (static_cast<long double>(nearest) + above) / 2) <=
              tolerance) {
        ++ambiguous;
        continue;
      }
      ++compared;
      const double ours = is_sine ? sine(x) : cosine(x);
      ASSERT_EQ(bits_of(ours), bits_of(nearest))
          << std::hexfloat << x << (is_sine ? " sine " : " cosine ") << ours << " "
          << nearest;
      if (bits_of(is_sine ? std::sin(x) : std::cos(x)) != bits_of(ours))
        ++library_differs;
    }
  }
  std::printf(
      "compared %ld results (%ld near a midpoint left out); the C library's "
      "sin and cos differ in %ld\n",
      compared, ambiguous, library_differs);
#else
  GTEST_SKIP() << "needs the x87 long double and glibc's sinl and cosl of x86-64";
#endif
}

// A digest of the results over a fixed set of arguments, which the sweep
// above checks on x86-64: any host, compiler or product path that computes
// one bit differently changes it.
TEST(Trig, SameBitsOnEveryHost) {
  Arguments arguments(42);
  std::uint64_t digest = 0xCBF29CE484222325;  // FNV-1a
  for (int i = 0; i < 200000; ++i) {
    const double x = arguments.next();
    for (const std::uint64_t bits : {bits_of(sine(x)), bits_of(cosine(x))}) {
      digest ^= bits;
      digest *= 0x100000001B3;
    }
  }
  EXPECT_EQ(digest, 0xD4760988B1B40C57u);
}

}  // namespace
}  // namespace calc
