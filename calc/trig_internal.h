// The parts under sine and cosine (trig.h), for the tests that check them:
// the 128-bit products and the tables of 2/pi and of the series' terms.

#ifndef CALC_TRIG_INTERNAL_H_
#define CALC_TRIG_INTERNAL_H_

#include <cstdint>
#include <span>

namespace calc {
namespace trig_internal {

struct U128 {
  std::uint64_t hi;
  std::uint64_t lo;
  friend constexpr bool operator==(const U128&, const U128&) = default;
};

// The exact 128-bit product.
U128 multiply(std::uint64_t a, std::uint64_t b);
U128 multiply_portable(std::uint64_t a, std::uint64_t b);

// The fraction of 2/pi, 64 bits a word, most significant first.
std::span<const std::uint64_t> two_over_pi();
// pi/4 * 2^128, rounded.
U128 pi_over_4();
// 1/(2k+1)! and 1/(2k)! times 2^127, rounded, from k = 0.
std::span<const U128> sine_terms();
std::span<const U128> cosine_terms();

}  // namespace trig_internal
}  // namespace calc

#endif  // CALC_TRIG_INTERNAL_H_
