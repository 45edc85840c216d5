#include "answer.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

#include "support/fixed_text.h"

namespace valio {

using support::FixedText;

namespace {

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// An optional "+" or "-"; true for "-".
bool scan_sign(AnswerLine& answer) {
  const int c = answer.peek();
  if (c == '+' || c == '-') answer.advance();
  return c == '-';
}

// Decimal digits of any number, kept up to a cap. Past the cap only whether a
// digit is not zero matters for correct rounding, so a single sticky 1 stands
// for all of those.
class Significand {
 public:
  // Enough for the exact rounding of any double: its longest exact decimal
  // expansion has 767 significant digits.
  static constexpr std::size_t kKept = 800;
  // The kept digits, the sticky digit, "e" and the widest exponent.
  static constexpr std::size_t kTextSize =
      kKept + 1 + 1 + 1 + std::numeric_limits<std::int64_t>::digits10 + 1;

  void push(char digit, bool fractional) {
    if (count_ == 0 && digit == '0') {
      if (fractional) --exponent_;
      return;
    }
    if (count_ < kKept) {
      digits_[count_++] = digit;
      if (fractional) --exponent_;
    } else {
      if (!fractional) ++exponent_;
      sticky_ = sticky_ || digit != '0';
    }
  }

  bool zero() const { return count_ == 0; }

  // The digits and an exponent "DDDDe-NN" with `extra` added to the exponent,
  // for from_chars; returns its length.
  std::size_t write(char (&out)[kTextSize], std::int64_t extra) const {
    FixedText text(out);
    text.append(std::string_view(digits_, count_));
    std::int64_t exponent = exponent_ + extra;
    if (sticky_) {
      text.append('1');
      --exponent;
    }
    text.append('e');
    text.append(std::to_chars(text.end(), text.limit(), exponent));
    return text.size();
  }

  // The power of ten of the leading digit.
  std::int64_t magnitude(std::int64_t extra) const {
    return exponent_ + extra + static_cast<std::int64_t>(count_) - 1;
  }

 private:
  char digits_[kKept] = {};
  std::size_t count_ = 0;
  std::int64_t exponent_ = 0;
  bool sticky_ = false;
};

// Beyond any exponent a double or a float can use, even after the shift of up
// to one place per character that the line's leading zeros or extra integer
// digits bring ("0.<a million zeros>2e1000001" is 2), and far from overflowing.
constexpr std::int64_t kExponentCap = std::int64_t{1} << 56;

}  // namespace

int AnswerLine::peek() {
  if (!has_current_ && !answer_ended_) {
    const int c = console_.get();
    if (c == EOF || c == '\n' || (c == '\r' && console_.peek() == '\n')) {
      if (c == '\r') console_.get();
      line_ended_ = answer_ended_ = true;
    } else if (c == '\0') {
      answer_ended_ = true;
    } else {
      current_ = c;
      has_current_ = true;
    }
  }
  return has_current_ ? current_ : kEnd;
}

void AnswerLine::skip_space() {
  while (is_space(peek())) advance();
}

void AnswerLine::skip_rest() {
  answer_ended_ = true;
  has_current_ = false;
  while (!line_ended_) {
    const int c = console_.get();
    line_ended_ = c == EOF || c == '\n';
  }
}

std::optional<std::int64_t> scan_integer(AnswerLine& answer, std::int64_t least,
                                         std::int64_t most) {
  answer.skip_space();
  const bool negative = scan_sign(answer);
  if (!is_digit(answer.peek())) return std::nullopt;
  // Saturates far beyond any range asked for.
  constexpr std::int64_t kCap = std::int64_t{1} << 40;
  std::int64_t magnitude = 0;
  for (int c = answer.peek(); is_digit(c); answer.advance(), c = answer.peek())
    if (magnitude < kCap) magnitude = magnitude * 10 + (c - '0');
  const std::int64_t number = negative ? -magnitude : magnitude;
  if (number < least || number > most) return std::nullopt;
  return number;
}

template <typename Floating>
std::optional<Floating> scan_decimal(AnswerLine& answer) {
  answer.skip_space();
  const bool negative = scan_sign(answer);
  Significand significand;
  bool any_digit = false;
  for (; is_digit(answer.peek()); answer.advance()) {
    significand.push(static_cast<char>(answer.peek()), false);
    any_digit = true;
  }
  if (answer.peek() == '.') {
    answer.advance();
    for (; is_digit(answer.peek()); answer.advance()) {
      significand.push(static_cast<char>(answer.peek()), true);
      any_digit = true;
    }
  }
  if (!any_digit) return std::nullopt;

  std::int64_t exponent = 0;
  if (answer.peek() == 'e' || answer.peek() == 'E') {
    // An exponent without digits is not part of the number; what follows the
    // number is ignored anyway.
    answer.advance();
    const bool negative_exponent = scan_sign(answer);
    for (; is_digit(answer.peek()); answer.advance())
      if (exponent < kExponentCap) exponent = exponent * 10 + (answer.peek() - '0');
    if (negative_exponent) exponent = -exponent;
  }

  const Floating sign = negative ? Floating{-1} : Floating{1};
  if (significand.zero()) return sign * Floating{0};
  char text[Significand::kTextSize];
  const std::size_t length = significand.write(text, exponent);
  Floating number{};
  const auto result = std::from_chars(text, text + length, number);
  if (result.ec == std::errc::result_out_of_range) {
    if (significand.magnitude(exponent) > 0) return std::nullopt;
    return sign * Floating{0};
  }
  return sign * number;
}

template std::optional<float> scan_decimal<float>(AnswerLine&);
template std::optional<double> scan_decimal<double>(AnswerLine&);

}  // namespace valio
