// vin.

#include <cmath>
#include <cstring>

#include "answer.h"
#include "valio/format_spec.h"
#include "valio/valio.h"

namespace valio {
namespace {

// Room for a value of any class.
union Temporary {
  cf_char_t character;
  cf_short_t short_integer;
  cf_ushort_t unsigned_short;
  cf_long_t long_integer;
  cf_ulong_t unsigned_long;
  float single;
  double number;
};

// The default truncated toward zero; NaN and magnitudes from 2^63 have no
// 64-bit integer and count as 0.
std::int64_t truncated(double dflt) {
  // The bound is a power of two and exact as a double. The test must come before the cast, which
  // is undefined for a value outside the range; for NaN the comparison is false.
  constexpr double kTwoToThe63 = 9223372036854775808.0;
  return std::fabs(dflt) < kTwoToThe63 ? static_cast<std::int64_t>(dflt) : 0;
}

// The default in the class's type: for integers the low bits of its
// truncation, read with the class's signedness.
Temporary converted(signed char cls, double dflt) {
  Temporary t{};
  const std::int64_t whole = truncated(dflt);
  switch (cls) {
    case CF_CHAR:
      t.character = static_cast<cf_char_t>(whole);
      break;
    case CF_SHORT:
    case CF_INT:
      // CF_INT shares the short type: 70000 keeps its low 16 bits, 70000 - 65536 = 4464.
      t.short_integer = static_cast<cf_short_t>(whole);
      break;
    case CF_USHORT:
    case CF_UINT:
      t.unsigned_short = static_cast<cf_ushort_t>(whole);
      break;
    case CF_LONG:
      t.long_integer = static_cast<cf_long_t>(whole);
      break;
    case CF_ULONG:
      t.unsigned_long = static_cast<cf_ulong_t>(whole);
      break;
    case CF_FLOAT:
      t.single = static_cast<float>(dflt);
      break;
    case CF_DOUBLE:
      t.number = dflt;
      break;
  }
  return t;
}

template <typename Integer>
bool store_integer(AnswerLine& answer, void* value) {
  // The limits of the type go into the scan, so the cast back loses nothing. An answer out of
  // range counts as none and leaves the variable as it was.
  const auto number = scan_integer(answer, std::numeric_limits<Integer>::min(),
                                   std::numeric_limits<Integer>::max());
  if (number) *static_cast<Integer*>(value) = static_cast<Integer>(*number);
  return number.has_value();
}

template <typename Floating>
bool store_decimal(AnswerLine& answer, void* value) {
  const auto number = scan_decimal<Floating>(answer);
  if (number) *static_cast<Floating*>(value) = *number;
  return number.has_value();
}

// Scans the answer into `value`; false when it gives none.
bool store_answer(signed char cls, AnswerLine& answer, void* value) {
  switch (cls) {
    case CF_CHAR:
      // A character is taken as it stands, so " y" answers with a blank; only an empty line or the
      // end of input gives none.
      if (answer.peek() == AnswerLine::kEnd) return false;
      *static_cast<cf_char_t*>(value) = static_cast<cf_char_t>(answer.peek());
      return true;
    case CF_SHORT:
    case CF_INT:
      return store_integer<cf_short_t>(answer, value);
    case CF_USHORT:
    case CF_UINT:
      return store_integer<cf_ushort_t>(answer, value);
    case CF_LONG:
      return store_integer<cf_long_t>(answer, value);
    case CF_ULONG:
      return store_integer<cf_ulong_t>(answer, value);
    case CF_FLOAT:
      return store_decimal<float>(answer, value);
    // CF_DOUBLE is what remains: vin turns to read_text for CF_STRING before it would get here.
    default:
      return store_decimal<double>(answer, value);
  }
}

// Stores the default as shown, over the variable's full width. Every member
// of the temporary starts at its first byte.
void store_default(signed char cls, const Temporary& shown, void* value) {
  std::size_t size = sizeof shown.number;
  switch (cls) {
    case CF_CHAR:
      size = sizeof shown.character;
      break;
    case CF_SHORT:
    case CF_INT:
    case CF_USHORT:
    case CF_UINT:
      size = sizeof shown.short_integer;
      break;
    case CF_LONG:
    case CF_ULONG:
      size = sizeof shown.long_integer;
      break;
    case CF_FLOAT:
      size = sizeof shown.single;
      break;
  }
  // Only the size of the class is copied; the whole union would overwrite what follows a narrower
  // variable.
  std::memcpy(value, &shown, size);
}

// A CF_STRING answer: the first characters of a non-empty answer replace
// the text.
void read_text(Console& console, char* text) {
  // At most 39 characters and the terminating zero are stored, so the caller's buffer must hold 40
  // bytes whatever its present text.
  constexpr std::size_t kAnswerSize = 40;
  char line[kAnswerSize];
  std::size_t length = 0;
  AnswerLine answer(console);
  for (int c = answer.peek(); c != AnswerLine::kEnd && length + 1 < kAnswerSize;
       answer.advance(), c = answer.peek())
    line[length++] = static_cast<char>(c);
  // An empty line keeps the old text, which is untouched so far because the answer is gathered in
  // line first.
  if (length == 0) return;
  line[length] = '\0';
  std::memcpy(text, line, length + 1);
}

}  // namespace

void vin(Console& console, const char* label, void* value, RuntimeSpec spec, double dflt,
         const char* units) {
  const char* const spec_text = spec.text != nullptr ? spec.text : "";
  if (label != nullptr) console.write(label);
  // Goes out before the specification is checked, so an error text follows the open bracket.
  console.write(" [");
  const signed char cls = cf(console, spec_text);
  // Refusal comes before an AnswerLine exists, so the typed line stays unread for the next prompt.
  if (!complete(spec_text, cls) || value == nullptr) {
    console.write("VIN ERROR\n");
    return;
  }

  if (cls == CF_STRING) {
    char* const text = static_cast<char*>(value);
    console.write(text);
    console.write("] ? ");
    read_text(console, text);
    return;
  }

  // Converted once and used twice: the value shown is the one stored later, so 2.9 under d shows 2
  // and stores 2.
  const Temporary shown = converted(cls, dflt);
  vpr(console, "", &shown, spec);
  if (units != nullptr && *units != '\0') {
    console.write(" ");
    console.write(units);
  }
  console.write("] ? ");
  AnswerLine answer(console);
  // store_answer leaves the variable alone when it fails, and the default then overwrites its
  // former content.
  if (!store_answer(cls, answer, value)) store_default(cls, shown, value);
}

void vin(const char* label, void* value, RuntimeSpec spec, double dflt,
         const char* units) {
  vin(standard_console(), label, value, spec, dflt, units);
}

}  // namespace valio
