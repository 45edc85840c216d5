// cf, ndec and vpr.

#include <algorithm>

#include "decimals.h"
#include "notation.h"
#include "valio/format_spec.h"
#include "valio/valio.h"
#include "value_text.h"

namespace valio {
namespace {

bool holds(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

// The caller's variable of type T, handed to the formatter as Argument.
template <typename T, typename Argument = T>
Argument read(const void* value) {
  return static_cast<Argument>(*static_cast<const T*>(value));
}

// Every to_chars text fits, so format_argument never falls back for lack of
// room.
static_assert(sizeof ValueText{}.text > kLongestToCharsText);

template <typename Argument>
void print_into(ValueText& number, const Conversion& conversion, Argument argument) {
  number.length = format_argument(conversion, argument, number.text, sizeof number.text);
}

// Formats the value that `value` refers to, widened as its class hands it
// over, with `conversion` into `number`.
void format_value(signed char cls, const void* value, const Conversion& conversion,
                  ValueText& number) {
  switch (cls) {
    case CF_CHAR:
      return print_into(number, conversion, read<cf_char_t, int>(value));
    case CF_SHORT:
      return print_into(number, conversion, read<cf_short_t, int>(value));
    case CF_USHORT:
      return print_into(number, conversion, read<cf_ushort_t, int>(value));
    case CF_INT:
      return print_into(number, conversion, read<cf_int_t, int>(value));
    case CF_UINT:
      return print_into(number, conversion, read<cf_uint_t, unsigned>(value));
    case CF_LONG:
      return print_into(number, conversion, read<cf_long_t, long>(value));
    case CF_ULONG:
      return print_into(number, conversion, read<cf_ulong_t, unsigned long>(value));
    case CF_FLOAT:
      return print_into(number, conversion, read<float, double>(value));
    case CF_DOUBLE:
      return print_into(number, conversion, read<double>(value));
  }
}

// The fewest decimals of a floating value, as ndec finds them, for a class
// already known to be CF_FLOAT or CF_DOUBLE.
int decimals_of(signed char cls, const void* value, char letter) {
  if (cls == CF_FLOAT) return fewest_decimals(*static_cast<const float*>(value), letter);
  return fewest_decimals(*static_cast<const double*>(value), letter);
}

void write_literal(Console& console, std::string_view literal) {
  for_each_literal_run(literal, [&](std::string_view run) { console.write(run); });
}

// The part of a text that "%.<precision>s" shows.
std::string_view shown_text(const char* text, const Conversion& conversion) {
  const std::string_view whole(text);
  if (conversion.precision == Conversion::kNone) return whole;
  return whole.substr(0, static_cast<std::size_t>(conversion.precision));
}

// A text under "%[-][width]s", padded with blanks.
void write_padded(Console& console, std::string_view shown,
                  const Conversion& conversion) {
  const std::size_t width = conversion.width == Conversion::kNone
                                ? 0
                                : static_cast<std::size_t>(conversion.width);
  constexpr std::string_view kBlanks(
      "                                                                               "
      "                    ");
  static_assert(kBlanks.size() >= Conversion::kMaxField);
  const auto padding = kBlanks.substr(0, width > shown.size() ? width - shown.size() : 0);
  if (!conversion.left) console.write(padding);
  console.write(shown);
  if (conversion.left) console.write(padding);
}

}  // namespace

signed char cf(Console& console, const char* spec) {
  // A null specification holds no letters, as the empty one.
  const signed char cls = classify(spec != nullptr ? spec : "");
  if (cls < 0) console.write("cf ERROR\n");
  return cls;
}

int ndec(Console& console, const void* value, const char* spec) {
  const signed char cls = cf(console, spec);
  if ((cls != CF_FLOAT && cls != CF_DOUBLE) || value == nullptr) return 0;
  return decimals_of(cls, value, spec[conversion_letter_position(spec)]);
}

void vpr(Console& console, const char* label, const void* value, RuntimeSpec spec) {
  const char* const spec_text = spec.text != nullptr ? spec.text : "";
  const signed char cls = cf(console, spec_text);
  auto format = complete(spec_text, cls);
  if (!format || value == nullptr) {
    console.write("vpr ERROR\n");
    return;
  }
  // What ndec answers: the class is a floating one, so classifying again
  // would print nothing, and the conversion keeps the specification's letter.
  if (format->short_floating)
    format->conversion.precision = decimals_of(cls, value, format->conversion.letter);

  ValueText number;
  if (cls != CF_STRING) format_value(cls, value, format->conversion, number);
  // A loop of its own: find_first_of searches the two letters once a character.
  auto holds_exponent_letter = [](std::string_view part) {
    return std::any_of(part.begin(), part.end(),
                       [](char c) { return c == 'e' || c == 'E'; });
  };
  if ((cls == CF_FLOAT || cls == CF_DOUBLE) &&
      (holds_exponent_letter(format->before) || holds_exponent_letter(number.view()) ||
       holds_exponent_letter(format->after)))
    write_engineering(cls, value, number);
  if (cls >= CF_INT) group_digits(number);
  const std::string_view text =
      cls == CF_STRING ? shown_text(static_cast<const char*>(value), format->conversion)
                       : number.view();

  if (label != nullptr && *label != '\0') {
    console.write(label);
    console.write(" = ");
  }
  write_literal(console, format->before);
  if (cls == CF_STRING) {
    write_padded(console, text, format->conversion);
  } else {
    console.write(text);
  }
  write_literal(console, format->after);
  if (holds(spec_text, '\n') && !holds(format->before, '\n') && !holds(text, '\n') &&
      !holds(format->after, '\n'))
    console.write("\n");
}

signed char cf(const char* spec) {
  return cf(standard_console(), spec);
}

int ndec(const void* value, const char* spec) {
  return ndec(standard_console(), value, spec);
}

void vpr(const char* label, const void* value, RuntimeSpec spec) {
  vpr(standard_console(), label, value, spec);
}

}  // namespace valio
