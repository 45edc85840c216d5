// The text of one printed value, in fixed storage sized for the longest text
// an accepted specification can give.

#ifndef VALIO_VALUE_TEXT_H_
#define VALIO_VALUE_TEXT_H_

#include <cstddef>
#include <limits>
#include <string_view>

#include "valio/format_spec.h"

namespace valio {

struct ValueText {
  // -DBL_MAX under "%.99f", grouped: sign, 309 integer digits and their
  // commas, the point, the decimals and the terminator.
  static constexpr std::size_t kIntegerDigits =
      std::numeric_limits<double>::max_exponent10 + 1;
  static constexpr std::size_t kCapacity =
      1 + kIntegerDigits + (kIntegerDigits - 1) / 3 + 1 + Conversion::kMaxField + 1;

  char text[kCapacity] = {};
  std::size_t length = 0;

  std::string_view view() const { return {text, length}; }
};

}  // namespace valio

#endif  // VALIO_VALUE_TEXT_H_
