// The conversion classes of format specifications and the variable types that
// go with them; valio/valio.h documents how specifications are classified.

#ifndef VALIO_CLASSES_H_
#define VALIO_CLASSES_H_

#include <cstdint>

namespace valio {

// Conversion classes. A negative class means the specification names none.
inline constexpr signed char CF_CHAR = 0;    // signed char
inline constexpr signed char CF_STRING = 1;  // NUL-terminated text
inline constexpr signed char CF_SHORT = 2;   // cf_short_t
inline constexpr signed char CF_USHORT = 3;  // cf_ushort_t
inline constexpr signed char CF_INT = 4;     // cf_int_t
inline constexpr signed char CF_UINT = 5;    // cf_uint_t
inline constexpr signed char CF_LONG = 6;    // cf_long_t
inline constexpr signed char CF_ULONG = 7;   // cf_ulong_t
inline constexpr signed char CF_FLOAT = 8;   // float, IEEE single
inline constexpr signed char CF_DOUBLE = 9;  // double, IEEE double

// The variable types of the classes, the same width on every platform.
using cf_char_t = signed char;
using cf_short_t = std::int16_t;
using cf_ushort_t = std::uint16_t;
using cf_int_t = std::int16_t;
using cf_uint_t = std::uint16_t;
using cf_long_t = std::int32_t;
using cf_ulong_t = std::uint32_t;

}  // namespace valio

#endif  // VALIO_CLASSES_H_
