// Exact arithmetic on the report's numbers: a Decimal is a whole count of
// ten-thousandths of any size, so the sum and difference of two numbers with
// four decimals are exact, however many digits they have (the report's
// widest have 309 before the point).
//
//   Decimal::parse("-1.3097") - Decimal::parse("2.5000")  -> "-3.8097"
//   Decimal::parse("-0.0000").text()                      -> "0.0000"
//   Decimal::parse("1.5000").scaled(25).digits()          -> "375000"
//   Decimal::parse("90.0000").divided(3'600'000, rest)    -> 250, rest 0
//
// parse takes only the report's form (an optional minus sign, one or more
// digits, a point and four digits) and gives nothing for any other text.
// Zero has no sign: "-0.0000" is 0.

#ifndef SETUP_DECIMAL_H_
#define SETUP_DECIMAL_H_

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

class Decimal {
 public:
  Decimal() = default;

  // A whole number of ten-thousandths: from_units(15) is 0.0015.
  static Decimal from_units(std::int64_t units);

  // The report's text as a number; nothing for another form.
  static std::optional<Decimal> parse(std::string_view text);

  // "-3.8097", as the report writes it, without a minus sign for zero.
  std::string text() const;
  // The count of ten-thousandths in decimal digits: "-38097", "0".
  std::string digits() const;

  bool negative() const { return negative_; }
  bool is_zero() const { return limbs_.empty(); }
  Decimal magnitude() const;

  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a);
  friend bool operator==(const Decimal& a, const Decimal& b) = default;
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

  // The count of ten-thousandths times `factor`.
  Decimal scaled(std::uint32_t factor) const;
  // The count of ten-thousandths divided by `divisor` (above zero), toward
  // zero, with the rest of the magnitude in `rest`.
  Decimal divided(std::uint32_t divisor, std::uint32_t& rest) const;

 private:
  // Base 10^9, least significant first, no zero at the top.
  static constexpr std::uint32_t kBase = 1'000'000'000;
  static int compare_magnitudes(const std::vector<std::uint32_t>& a,
                                const std::vector<std::uint32_t>& b);
  static std::vector<std::uint32_t> add_magnitudes(const std::vector<std::uint32_t>& a,
                                                   const std::vector<std::uint32_t>& b);
  // a - b where a's magnitude is not below b's.
  static std::vector<std::uint32_t> subtract_magnitudes(
      const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);
  void trim();

  bool negative_ = false;
  std::vector<std::uint32_t> limbs_;
};

}  // namespace setup

#endif  // SETUP_DECIMAL_H_
