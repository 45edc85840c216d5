// Sine and cosine of a double in radians, correctly rounded (to nearest-even)
// and computed with integer arithmetic only, so that every host, compiler and
// C library gives the same bits: the geometry's report depends on them.
// Why the report must be the same bytes on every host: docs/design.md.
//
//   sine(0.5)                  -> 0.479425538604203
//   cosine(0.5)                -> 0.8775825618903728
//   sine(1e22)                 -> -0.8522008497671888
//   cosine(0x1.921fb54442d18p0) (pi/2 rounded)  -> 6.123233995736766e-17
//   cosine(0x1.921fb54442d28p0) (90 times the degree factor, just past pi/2)
//                              -> -3.4914813388431334e-15
//   cosine(6381956970095103 * 2^797) (the double nearest a multiple of pi/2)
//                              -> -4.687165924254628e-19
//
// Special cases:
//   sine(+-0) -> +-0, cosine(+-0) -> 1;
//   |x| < 2^-26, subnormals included: sine(x) -> x (the exact sine rounds to it);
//   |x| < 2^-27: cosine(x) -> 1;
//   +-inf -> NaN with the bits FFF8000000000000 (the x86 default NaN);
//   a NaN -> the same NaN, quieted;
//   huge arguments, up to DBL_MAX, are reduced exactly: no loss past 2^63.
//
// How: x is reduced modulo pi/2 against 1280 bits of 2/pi (Payne-Hanek), to a
// remainder r with |r| <= pi/4 held as a 128-bit significand and an exponent;
// sin r and cos r come from Taylor series evaluated in 128-bit fixed point;
// the result is rounded to double once. The value before that rounding is
// good to about 2^-122 relative, so the result is the correctly rounded one
// unless the exact value lies that close to a midpoint between two doubles:
// for an argument taken at random, a chance of about 2^-69, and none of the
// tests' millions of arguments does.
//
// The 64 x 64-bit products use unsigned __int128 where the compiler has it,
// else 32-bit halves (CALC_TRIG_PORTABLE_MULTIPLY forces the latter); both
// give the same bits.

#ifndef CALC_TRIG_H_
#define CALC_TRIG_H_

namespace calc {

double sine(double radians);
double cosine(double radians);

}  // namespace calc

#endif  // CALC_TRIG_H_
