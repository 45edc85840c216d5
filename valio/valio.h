// valio: console input and output of single typed values.
//
// A format specification names the type of the caller's variable and the form
// of its printed value with the letters of a printf conversion, either in a
// short form without "%" ("d", "lf", "8ld", "lf mm") or in a full form that is
// a complete printf format for one value ("%8.3lf", "No. %d").
//
//   cf("d") -> CF_INT          cf("lf") -> CF_DOUBLE       cf("x") -> -1, "cf ERROR"
//   vpr("Radius", &radius, "lf")     prints "Radius = 1.5"
//   vpr("", &count, "d")             prints "1,234"
//   vpr("", &length, "lf mm")        prints "1,234,567.891 mm"
//   vpr("", &current, "le")          prints "12.3 E-3"
//   vin("Number of holes", &n, "d", 5.0, "")   shows "Number of holes [5] ? "
//
// Accepted specifications. cf classifies any text by the letters it holds.
// vpr and vin further refuse, with "vpr ERROR" / "VIN ERROR", every
// specification whose completed format is not exactly one conversion that
// takes the argument its class hands over:
//   - one conversion: "%" [flags "-+ #0"] [width] ["." precision] [length] letter;
//     width and precision of at most two digits, no "*";
//   - length "h" or "l" (or "L", read as "l"); no "hh", "ll", "j", "z", "t", "q";
//   - letters by argument: c (CF_CHAR); s (CF_STRING); d i, and with "h" also
//     u o x X (CF_CHAR, CF_SHORT, CF_USHORT, CF_INT); u o x X (CF_UINT);
//     ld li (CF_LONG); lu lo lx lX (CF_ULONG); e E f F g G with or without "l"
//     (CF_FLOAT, CF_DOUBLE);
//   - no "#" on c, s, d, i, u; no "0" and no precision on c; no "0" on s;
//   - literal text around the conversion, "%%" standing for one "%"; no "%n".
//   So "%d items" (class 1), "%.3f sec" (class 0), "%s%n", "%d %d" and "lx" are
//   refused. Short-form floating specifications are always accepted: vpr keeps
//   only their conversion letter and the text after it.
//
// Storage. Every routine works in fixed storage of its own call and allocates
// nothing. The value's text is sized for the longest text any accepted
// specification can give (-DBL_MAX under "%.99f", grouped), so every value
// prints whole.
//
// Each routine has an overload that takes the Console to talk to; the plain
// ones use standard input and output.

#ifndef VALIO_VALIO_H_
#define VALIO_VALIO_H_

#include <cstdint>

#include "valio/console.h"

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

// The conversion class of `spec`, by the letters it holds anywhere:
// a "c" gives CF_CHAR, else an "s" CF_STRING; else "d"/"i" give 4, "u" 5, any
// of "eEfFgG" 8 (later tests win), then "h" subtracts 2 and "l"/"L" adds 1 to
// 8 and 2 to anything else.
//   "hd" -> 2   "hu" -> 3   "lu" -> 7   "Lf" -> 9   "hlf" -> 8   "lx" -> 1
//   "x" -> -1   "h" -> -3   "" -> -1  (each negative result prints "cf ERROR\n")
signed char cf(const char* spec);
signed char cf(Console& console, const char* spec);

// The fewest decimals, 0 to 9, with which `value` prints under the conversion
// letter (and length) of `spec` and reads back within 1e-9, absolutely; 10 when
// none does. `spec` is of class 8 (value read as float) or 9 (double).
//   1.0 "lf" -> 0    0.5 "lf" -> 1    1.0/3 "lf" -> 9    1e-10 "lf" -> 0
//   0.1f "f" -> 1    123456789012.0 "le" -> 10
// A specification of another class gives 0 and the value is not read.
int ndec(const void* value, const char* spec);
int ndec(Console& console, const void* value, const char* spec);

// Prints `label` and " = " (when the label is not empty), then the value
// formatted under `spec`, then a line break when `spec` holds a "\n" and the
// printed text does not. Short-form floating specifications print with the
// decimals from ndec: "lf" shows 0.5 as "0.5" and 1 as "1"; "8.2lf" drops its
// width and precision; the full form "%8.2lf" keeps them ("    0.50").
// A floating value whose text holds an "e" or "E" (its exponent, or literal
// text such as "deg") is written in engineering notation: "le" prints 0.00047
// as "470 E-6", "lf deg" 1.5 as "1.5 E0 deg", 0 as "0 E0"; infinities and NaN
// as first formatted. The classes from CF_INT up group their integer digits
// with commas: "d" prints 1234 as "1,234", "hd" as "1234".
// An unclassified or refused specification prints "vpr ERROR\n" only.
void vpr(const char* label, const void* value, const char* spec);
void vpr(Console& console, const char* label, const void* value, const char* spec);

// Prompts "<label> [<default><blank><units>] ? ", reads one answer line and
// stores into `value` either the value the answer gives or `dflt` converted to
// the class's type (integers: truncated toward zero, low bits kept; a default
// that is NaN or of magnitude 2^63 or more counts as 0).
//   "12abc" "d" -> 12      "abc" -> default    "  7" -> 7     "1,234" -> 1
//   "0x1A" "d" -> 0        "inf" "lf" -> default    "1e400" "lf" -> default
//   "40000" "d" -> default (outside the class's range)    "1e-400" "lf" -> 0
// The whole line is consumed, whatever its length; CR LF ends a line as LF
// does. Numbers are decimal only. CF_CHAR takes the first character; CF_STRING
// shows the variable's text, keeps the first 39 characters of a non-empty
// answer and needs a buffer of at least 40 bytes. At end of input every answer
// is empty. An unclassified or refused specification prints "VIN ERROR\n",
// reads nothing and leaves the variable unchanged.
void vin(const char* label, void* value, const char* spec, double dflt,
         const char* units);
void vin(Console& console, const char* label, void* value, const char* spec, double dflt,
         const char* units);

}  // namespace valio

#endif  // VALIO_VALIO_H_
