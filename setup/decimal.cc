/*
 * Does exact signed arithmetic on whole counts of ten-thousandths, held as a sign and a list of
 * base 10^9 limbs, lowest first. Sums and differences are built from magnitude helpers that ignore
 * signs; the operators choose the helper and set the sign. Results that may end in zero limbs or a
 * signed zero pass through trim, and comparison, equality and is_zero rely on that one form for
 * each value.
 */
#include "setup/decimal.h"

#include <algorithm>

namespace setup {

Decimal Decimal::from_units(std::int64_t units) {
  Decimal number;
  number.negative_ = units < 0;
  // The magnitude of the lowest int64 does not fit an int64.
  std::uint64_t magnitude = units < 0 ? ~static_cast<std::uint64_t>(units) + 1
                                      : static_cast<std::uint64_t>(units);
  while (magnitude != 0) {
    number.limbs_.push_back(static_cast<std::uint32_t>(magnitude % kBase));
    magnitude /= kBase;
  }
  number.trim();
  return number;
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
  Decimal number;
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  const std::size_t first = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  // Exactly five characters must be left, the point and four digits. The length is tested before
  // text[at] is read, so a text that ends early is not read past its end.
  if (at == first || at + 5 != text.size() || text[at] != '.') return std::nullopt;
  std::string digits(text.substr(first, at - first));
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    digits += text[i];
  }
  // Nine digits to a limb, from the last.
  for (std::size_t end = digits.size(); end > 0;) {
    // The top limb takes what is left over: 12345678901.2345 has the digits 123456789012345 and
    // gives the limbs 789012345 and 123456.
    const std::size_t begin = end >= 9 ? end - 9 : 0;
    std::uint32_t limb = 0;
    for (std::size_t i = begin; i < end; ++i)
      limb = limb * 10 + static_cast<std::uint32_t>(digits[i] - '0');
    number.limbs_.push_back(limb);
    end = begin;
  }
  // The digits start at 1 only after a minus sign.
  number.negative_ = first == 1;
  number.trim();
  return number;
}

std::string Decimal::digits() const {
  if (limbs_.empty()) return "0";
  std::string text = negative_ ? "-" : "";
  text += std::to_string(limbs_.back());
  for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(limbs_[i]);
    // Limbs below the top need their leading zeros: the limbs 5 and 1 are 1000000005, not 15.
    text.append(9 - limb.size(), '0').append(limb);
  }
  return text;
}

std::string Decimal::text() const {
  std::string all = digits();
  const std::size_t sign = negative_ ? 1 : 0;
  // At least one digit before the point.
  if (all.size() - sign < 5) all.insert(sign, 5 - (all.size() - sign), '0');
  // The last four digits are the decimals. A count of -15 is first padded to -00015, with the
  // zeros after the sign, and becomes -0.0015.
  all.insert(all.size() - 4, 1, '.');
  return all;
}

Decimal Decimal::magnitude() const {
  Decimal copy = *this;
  copy.negative_ = false;
  return copy;
}

void Decimal::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  // A negative zero would differ from zero under the defaulted ==.
  if (limbs_.empty()) negative_ = false;
}

int Decimal::compare_magnitudes(const std::vector<std::uint32_t>& a,
                                const std::vector<std::uint32_t>& b) {
  // More limbs mean a larger number only because the top limb is never zero.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

std::vector<std::uint32_t> Decimal::add_magnitudes(const std::vector<std::uint32_t>& a,
                                                   const std::vector<std::uint32_t>& b) {
  std::vector<std::uint32_t> sum;
  sum.reserve(std::max(a.size(), b.size()) + 1);
  std::uint32_t carry = 0;
  // Runs once more after both lists end if a carry is left: 999999999 + 1 gives the limbs 0 and 1.
  for (std::size_t i = 0; i < a.size() || i < b.size() || carry != 0; ++i) {
    std::uint32_t limb = carry;
    if (i < a.size()) limb += a[i];
    if (i < b.size()) limb += b[i];
    // Two limbs and a carry reach at most 1999999999, which fits 32 bits and carries no more than
    // 1.
    carry = limb >= kBase ? 1 : 0;
    sum.push_back(limb - carry * kBase);
  }
  return sum;
}

std::vector<std::uint32_t> Decimal::subtract_magnitudes(
    const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::vector<std::uint32_t> difference;
  difference.reserve(a.size());
  std::uint32_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::uint32_t taken = (i < b.size() ? b[i] : 0) + borrow;
    borrow = a[i] < taken ? 1 : 0;
    // The base is added before the subtraction, so the unsigned value never drops below zero. For
    // 1000000000 - 1 the limbs become 999999999 and 0, and the caller trims the 0.
    difference.push_back(a[i] + borrow * kBase - taken);
  }
  return difference;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  Decimal sum;
  if (a.negative_ == b.negative_) {
    sum.limbs_ = Decimal::add_magnitudes(a.limbs_, b.limbs_);
    sum.negative_ = a.negative_;
  } else if (Decimal::compare_magnitudes(a.limbs_, b.limbs_) >= 0) {
    // With unlike signs the smaller magnitude is taken from the larger, whose sign the result
    // keeps.
    sum.limbs_ = Decimal::subtract_magnitudes(a.limbs_, b.limbs_);
    sum.negative_ = a.negative_;
  } else {
    sum.limbs_ = Decimal::subtract_magnitudes(b.limbs_, a.limbs_);
    sum.negative_ = b.negative_;
  }
  // Equal magnitudes of unlike signs leave only zero limbs, perhaps marked negative; this makes
  // them plain zero.
  sum.trim();
  return sum;
}

Decimal operator-(const Decimal& a) {
  Decimal negated = a;
  negated.negative_ = !a.negative_;
  // Negating zero has just set its sign; this clears it.
  negated.trim();
  return negated;
}

Decimal operator-(const Decimal& a, const Decimal& b) {
  return a + -b;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  if (a.negative_ != b.negative_)
    return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
  const int magnitudes = Decimal::compare_magnitudes(a.limbs_, b.limbs_);
  // Of two negative numbers the one with the larger magnitude is the lesser.
  const int order = a.negative_ ? -magnitudes : magnitudes;
  return order < 0    ? std::strong_ordering::less
         : order == 0 ? std::strong_ordering::equal
                      : std::strong_ordering::greater;
}

Decimal Decimal::scaled(std::uint32_t factor) const {
  Decimal product;
  product.negative_ = negative_;
  std::uint64_t carry = 0;
  for (const std::uint32_t limb : limbs_) {
    // Below 10^9 times 2^32, about 4.3e18, so it fits 64 bits with the carry.
    const std::uint64_t part = std::uint64_t{limb} * factor + carry;
    product.limbs_.push_back(static_cast<std::uint32_t>(part % kBase));
    carry = part / kBase;
  }
  // The last carry can exceed 10^9 for a large factor and then fills two limbs.
  while (carry != 0) {
    product.limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
    carry /= kBase;
  }
  product.trim();
  return product;
}

Decimal Decimal::divided(std::uint32_t divisor, std::uint32_t& rest) const {
  Decimal quotient;
  quotient.negative_ = negative_;
  quotient.limbs_.resize(limbs_.size());
  // The rest stays below the divisor, below 2^32, so rest * kBase + limb
  // stays below 2^63.
  std::uint64_t remainder = 0;
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    const std::uint64_t part = remainder * kBase + limbs_[i];
    // Long division from the top limb. The remainder is below the divisor, so each quotient limb
    // is below 10^9. 1000000005 by 2 gives 0 then 500000002, rest 1.
    quotient.limbs_[i] = static_cast<std::uint32_t>(part / divisor);
    remainder = part % divisor;
  }
  rest = static_cast<std::uint32_t>(remainder);
  quotient.trim();
  return quotient;
}

}  // namespace setup
