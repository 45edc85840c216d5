// The numbers a user gives to boltcircle-gcode's options (a depth, a feed, a
// speed), held exactly as a whole count of ten-thousandths, so that the
// program writes back the very value typed, with four decimals, and compares
// depths and planes without rounding.
//
//   parse_option_number("-0.3")      -> -3000        written "-0.3000"
//   parse_option_number("12")        -> 120000       written "12.0000"
//   parse_option_number("+.5")       -> 5000         written "0.5000"
//   parse_option_number("2.")        -> 20000        written "2.0000"
//   parse_option_number("999999.9999") -> 9999999999 written "999999.9999"
//
// Refused, with the reason:
//   kNotANumber       "", "-", ".", "1e3", "0x10", "inf", "nan", " 1", "1 ",
//                     "1,5", "1.2.3", "--1", "5mm"
//   kTooManyDecimals  "0.12345" (what has more than four cannot be written
//                     back unchanged)
//   kTooLarge         "1000000", "-1000000.0000", "00000001000000": a magnitude
//                     of 1e6 or more, which no machine reaches
//
// Digits may lead with zeros ("007.5"); a sign is optional; there is no
// exponent, no blank and nothing after the last digit.

#ifndef GCODE_OPTION_NUMBER_H_
#define GCODE_OPTION_NUMBER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace gcode {

// A value in ten-thousandths of its unit: -3000 is -0.3.
using TenThousandths = std::int64_t;

// The first magnitude refused: 1e6 units.
inline constexpr TenThousandths kNumberLimit = TenThousandths{1'000'000} * 10'000;

enum class NumberError { kNotANumber, kTooManyDecimals, kTooLarge };

std::variant<TenThousandths, NumberError> parse_option_number(std::string_view text);

// -3000 -> "-0.3000", 0 -> "0.0000", 120000 -> "12.0000".
std::string four_decimals(TenThousandths value);

}  // namespace gcode

#endif  // GCODE_OPTION_NUMBER_H_
