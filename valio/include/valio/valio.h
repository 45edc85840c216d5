// valio: console input and output of single typed values.
//
// A format specification names the type of the caller's variable and the form
// of its printed value with the letters of a printf conversion, either in a
// short form without "%" ("d", "lf", "8ld", "lf mm") or in a full form that is
// a complete printf format for one value ("%8.3lf", "No. %d").
//
//   cf("d") -> CF_INT          cf("lf") -> CF_DOUBLE       cf("x") -> -1, "cf ERROR"
//   vpr("Radius", radius, "lf")      prints "Radius = 1.5"     (double radius)
//   vpr("", count, "d")              prints "1,234"            (std::int16_t count)
//   vpr("", length, "lf mm")         prints "1,234,567.891 mm"
//   vpr("", current, "le")           prints "12.3 E-3"
//   vin("Number of holes", n, "d", 5.0, "")   shows "Number of holes [5] ? "
//
// Typed calls and pointer calls. vpr and vin take the variable itself or a
// pointer to it. When the specification is a literal, its class is found and
// checked at compile time against the variable's type, or the type the
// pointer (or array) points to, and a specification that does not fit, or
// that vpr and vin refuse (below), does not compile:
//   double x;        vpr("x", x, "d");    -> does not compile: "d" is class 4
//   double x;        vpr("x", &x, "d");   -> does not compile: the same
//   std::int32_t n;  vin("N", n, "d", 5.0, "");    -> does not compile ("ld" fits)
//   std::int16_t h;  vin("h", &h, "lf", 1.0, "");  -> does not compile ("d" fits)
//   long v;          vpr("v", &v, "ld");  -> does not compile: long has no class
//   const char* s;   vpr("s", &s, "s");   -> does not compile: nor has const char*
// fail with "the_class_of_the_specification_does_not_fit_the_variable" in the
// compiler's message,
//   std::int16_t h;  vpr("h", &h, "%d %d");   -> does not compile: refused
// with "the_specification_is_refused_by_vpr_and_vin", and
//   long long n;     vpr("n", n, "ld");   -> does not compile: no class
//   const double c;  vin("c", &c, "lf", 0.0, "");    -> does not compile: const
// with "no matching function";
//   char name[10];   vin("Name", name, "s", 0.0, "");  -> does not compile
// with "vin needs a text buffer of at least 40 chars".
// The types and the classes they fit:
//   signed char 0;  a text 1 (vpr: a char pointer or a char array; vin: a
//   char array of at least 40, or a char pointer to as many);  std::int16_t 2
//   and 4;  std::uint16_t 3 and 5;  std::int32_t 6;  std::uint32_t 7;  float 8;
//   double 9.  A pointer or an array fits the classes of its elements.
// With gcc and clang, on Linux and on Windows alike, std::int16_t is short and
// std::int32_t is int: an int fits "ld", not "d". long, long long, bool, char
// (other than as a text), unsigned char and long double have no class.
// A void pointer, or a specification chosen at run time (a const char*, not a
// literal, or a RuntimeSpec), takes the pointer call, with a pointer of any
// type; that call is checked when it runs, and a specification it refuses
// prints "vpr ERROR" or "VIN ERROR":
//   vpr("Radius", &radius, spec)     vin("Name", text, spec, 0.0, "")
//   std::int32_t n;  const void* raw = &n;
//   vpr("n", raw, "d")   -> compiles; reads the first 2 bytes of n, as "d" says
//   vpr("n", &n, RuntimeSpec("%d %d"))   -> compiles; prints "vpr ERROR\n"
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
//   refused. A short-form floating specification is accepted whenever it
//   classifies as floating: vpr keeps only its conversion letter and the text
//   after it. Its text counts for the class, though: the "c" of "lf cm" and
//   the "s" of "lf s" make them CF_CHAR and CF_STRING, which are refused.
//
// Storage. Every routine works in fixed storage of its own call and allocates
// nothing. The value's text is sized for the longest text any accepted
// specification can give (-DBL_MAX under "%.99f", grouped), so every value
// prints whole.
//
// Each routine has an overload that takes the Console to talk to; the plain
// ones use standard input and output. A null label or units counts as empty.

#ifndef VALIO_VALIO_H_
#define VALIO_VALIO_H_

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "valio/classes.h"
#include "valio/console.h"
#include "valio/export.h"
#include "valio/format_spec.h"

// The version of the library (the CMake package and valio.pc carry the same).
#define VALIO_VERSION_MAJOR 2
#define VALIO_VERSION_MINOR 0
#define VALIO_VERSION_PATCH 0

namespace valio {

// The conversion classes CF_CHAR to CF_DOUBLE and the variable types
// cf_char_t to cf_ulong_t are in valio/classes.h.

// The conversion class of `spec`, by the letters it holds anywhere:
// a "c" gives CF_CHAR, else an "s" CF_STRING; else "d"/"i" give 4, "u" 5, any
// of "eEfFgG" 8 (later tests win), then "h" subtracts 2 and "l"/"L" adds 1 to
// 8 and 2 to anything else.
//   "hd" -> 2   "hu" -> 3   "lu" -> 7   "Lf" -> 9   "hlf" -> 8   "lx" -> 1
//   "x" -> -1   "h" -> -3   "" -> -1  (each negative result prints "cf ERROR\n")
//   cf(nullptr) -> -1, "cf ERROR"  (a null specification counts as the empty one)
VALIO_EXPORT signed char cf(const char* spec);
VALIO_EXPORT signed char cf(Console& console, const char* spec);

// The fewest decimals, 0 to 9, with which `value` prints under the conversion
// letter (and length) of `spec` and reads back within 1e-9, absolutely; 10 when
// none does. `spec` is of class 8 (value read as float) or 9 (double).
//   1.0 "lf" -> 0    0.5 "lf" -> 1    1.0/3 "lf" -> 9    1e-10 "lf" -> 0
//   0.1f "f" -> 1    123456789012.0 "le" -> 10
// A specification of another class, a null one (which prints "cf ERROR\n",
// as cf does) or a null value gives 0, and no value is read.
//   nullptr "lf" -> 0     &d nullptr -> 0, "cf ERROR"
VALIO_EXPORT int ndec(const void* value, const char* spec);
VALIO_EXPORT int ndec(Console& console, const void* value, const char* spec);

// A specification chosen at run time, for the pointer calls; checked when the
// call runs. A null text counts as the empty specification.
struct RuntimeSpec {
  constexpr RuntimeSpec(const char* spec) : text(spec) {}  // NOLINT: implicit
  const char* text;
};

namespace checked_spec_detail {

// Never defined and never called at run time: reaching one while a
// CheckedSpec is constructed stops the compilation, with the name as its
// message.
void the_class_of_the_specification_does_not_fit_the_variable();
void the_specification_is_refused_by_vpr_and_vin();

}  // namespace checked_spec_detail

// A specification literal checked at compile time: it constructs only when
// its class is one of `Classes` (a bit for each class) and vpr and vin accept
// it for that class.
template <unsigned Classes>
class CheckedSpec {
 public:
  template <std::size_t N>
  consteval CheckedSpec(const char (&spec)[N]) : text_(spec) {  // NOLINT: implicit
    const signed char cls = classify(spec);
    if (cls < 0 || ((Classes >> cls) & 1u) == 0)
      checked_spec_detail::the_class_of_the_specification_does_not_fit_the_variable();
    if (!complete(spec, cls))
      checked_spec_detail::the_specification_is_refused_by_vpr_and_vin();
  }
  constexpr const char* text() const { return text_; }

 private:
  const char* text_;
};

namespace checked_spec_detail {

constexpr unsigned bit(signed char cls) {
  return 1u << cls;
}

// The classes that a variable of type T fits; 0 for a type of no class.
template <typename T>
inline constexpr unsigned fitting = 0;
template <>
inline constexpr unsigned fitting<cf_char_t> = bit(CF_CHAR);
template <>
inline constexpr unsigned fitting<std::int16_t> = bit(CF_SHORT) | bit(CF_INT);
template <>
inline constexpr unsigned fitting<std::uint16_t> = bit(CF_USHORT) | bit(CF_UINT);
template <>
inline constexpr unsigned fitting<std::int32_t> = bit(CF_LONG);
template <>
inline constexpr unsigned fitting<std::uint32_t> = bit(CF_ULONG);
template <>
inline constexpr unsigned fitting<float> = bit(CF_FLOAT);
template <>
inline constexpr unsigned fitting<double> = bit(CF_DOUBLE);

// Pointers and arrays: the classes of their elements, where a char is one of
// a text.
template <typename T>
inline constexpr bool points = std::is_pointer_v<std::decay_t<T>>;
template <typename T>
using element = std::remove_pointer_t<std::decay_t<T>>;
template <typename Element>
inline constexpr unsigned pointed = fitting<Element>;
template <>
inline constexpr unsigned pointed<char> = bit(CF_STRING);

// The classes of the value of a typed vpr (of the variable, or of what it
// points to: a const element is read all the same) and of a typed vin.
template <typename T>
inline constexpr unsigned printed =
    points<T> ? pointed<std::remove_const_t<element<T>>> : fitting<T>;
template <typename T>
inline constexpr unsigned read = points<T> ? pointed<element<T>> : fitting<T>;

// The arguments of the typed calls: a variable of a type of a class, or a
// pointer (an array) to anything but void. A pointer to a type of no class
// takes the typed call only to be refused there; a void pointer takes the
// pointer call. vin writes into a variable that is neither const nor a
// temporary, or through a pointer to elements that are not const; `V` is as
// deduced for a forwarding reference.
template <typename T>
inline constexpr bool printable =
    points<T> ? !std::is_void_v<element<T>> : fitting<T> != 0;
template <typename V, typename T = std::remove_cvref_t<V>>
inline constexpr bool readable =
    points<T> ? !std::is_void_v<element<T>> && !std::is_const_v<element<T>>
              : std::is_lvalue_reference_v<V> &&
                    !std::is_const_v<std::remove_reference_t<V>> && fitting<T> != 0;
template <typename T>
concept Printable = printable<T>;
template <typename V>
concept Readable = readable<V>;

}  // namespace checked_spec_detail

// The specification of a typed vpr of a T, and of a typed vin into a T.
template <typename T>
using PrintSpec = CheckedSpec<checked_spec_detail::printed<T>>;
template <typename T>
using ReadSpec = CheckedSpec<checked_spec_detail::read<T>>;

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
// An unclassified or refused specification, or a null value, prints
// "vpr ERROR\n" only (an unclassified one after cf's "cf ERROR\n"). A null
// specification counts as the empty one.
//   vpr("r", &r, (const char*)nullptr)   prints "cf ERROR\nvpr ERROR\n"
//   vpr("r", nullptr, "lf")              prints "vpr ERROR\n"
VALIO_EXPORT void vpr(const char* label, const void* value, RuntimeSpec spec);
VALIO_EXPORT void vpr(Console& console, const char* label, const void* value,
                      RuntimeSpec spec);

// vpr of a variable of a type in the table above, of a text, or of what a
// pointer points to.
template <checked_spec_detail::Printable T>
void vpr(Console& console, const char* label, const T& value, PrintSpec<T> spec) {
  if constexpr (checked_spec_detail::points<T>) {
    vpr(console, label, static_cast<const void*>(value), spec.text());
  } else {
    vpr(console, label, static_cast<const void*>(&value), spec.text());
  }
}
template <checked_spec_detail::Printable T>
void vpr(const char* label, const T& value, PrintSpec<T> spec) {
  vpr(standard_console(), label, value, spec);
}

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
// is empty. An unclassified or refused specification, or a null value,
// prints "VIN ERROR\n" and reads nothing; the variable is left unchanged. A
// null specification counts as the empty one.
//   vin("n", &n, (const char*)nullptr, 5.0, "")   shows "n [cf ERROR\nVIN ERROR\n"
//   vin("n", nullptr, "d", 5.0, "")               shows "n [VIN ERROR\n"
VALIO_EXPORT void vin(const char* label, void* value, RuntimeSpec spec, double dflt,
                      const char* units);
VALIO_EXPORT void vin(Console& console, const char* label, void* value, RuntimeSpec spec,
                      double dflt, const char* units);

// vin into a variable of a type in the table above, into a text buffer, or
// through a pointer.
template <typename V>
requires checked_spec_detail::Readable<V>
void vin(Console& console, const char* label, V&& value,
         ReadSpec<std::remove_cvref_t<V>> spec, double dflt, const char* units) {
  using T = std::remove_cvref_t<V>;
  if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_extent_t<T>, char>)
    static_assert(std::extent_v<T> >= 40, "vin needs a text buffer of at least 40 chars");
  if constexpr (checked_spec_detail::points<T>) {
    vin(console, label, static_cast<void*>(value), spec.text(), dflt, units);
  } else {
    vin(console, label, static_cast<void*>(&value), spec.text(), dflt, units);
  }
}
template <typename V>
requires checked_spec_detail::Readable<V>
void vin(const char* label, V&& value, ReadSpec<std::remove_cvref_t<V>> spec, double dflt,
         const char* units) {
  vin(standard_console(), label, value, spec, dflt, units);
}

}  // namespace valio

#endif  // VALIO_VALIO_H_
