// The value printer: cf, ndec and vpr on any specification and any value of
// the class the specification names, with the output captured.
//
// Input: a flags byte (bit 0: print with the label "Radius"; bit 1: take the
// specification from kKnownSpecs by the next byte, else as a text up to a
// NUL), then 8 bytes of the value (the class's width from the front), then the
// text of a CF_STRING value up to a NUL.
//
// Every call must keep to what valio.h promises of its output; a known
// specification's output must moreover give the value back: integers exactly,
// with commas between groups of three digits, floating values within the
// decimals ndec chose, or as the engineering mantissa times its power of ten.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "testing/fake_console.h"
#include "valio/valio.h"

namespace {

using fuzz::check;

constexpr const char* kKnownSpecs[] = {
    "d",  "i",  "u",  "ld", "li", "lu", "hd",    "hi",    "hu",     "c",
    "s",  "f",  "F",  "e",  "E",  "g",  "G",     "lf",    "lF",     "le",
    "lE", "lg", "lG", "Lf", "Le", "Lg", "lf mm", "le mm", "lf deg", "e deg",
};

template <typename T>
T read_as(const void* value) {
  T t;
  std::memcpy(&t, value, sizeof t);
  return t;
}

// True when `text` is an optionally signed run of digits with a comma between
// each group of three, counted from the right, and nothing else.
bool grouped_integer(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t from_right = text.size() - i;
    const bool comma_place = from_right % 4 == 0;
    if (comma_place ? text[i] != ',' : !(text[i] >= '0' && text[i] <= '9')) return false;
  }
  return text.front() != ',';
}

std::string without_commas(std::string_view text) {
  std::string kept;
  for (const char c : text)
    if (c != ',') kept += c;
  return kept;
}

// The integer classes print their value in decimal, grouped from CF_INT up.
void check_integer(std::string_view printed, long long value, bool grouped) {
  const std::string digits = std::to_string(value);
  if (grouped) {
    check(grouped_integer(printed), "integer grouped in threes", printed);
    check(without_commas(printed) == digits, "integer printed as its value", printed);
  } else {
    check(printed == digits, "ungrouped integer printed as its value", printed);
  }
}

// A floating value printed under a short-form specification.
template <typename Floating>
void check_floating(std::string_view printed, Floating value, int decimals) {
  if (!std::isfinite(value)) {
    std::string lower;
    for (const char c : printed)
      lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    check(lower == (std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                      : (value < 0 ? "-inf" : "inf")),
          "infinity or NaN printed as such", printed);
    return;
  }
  const std::size_t marker = printed.find(" E");
  if (marker != std::string_view::npos) {
    const std::string_view mantissa_text = printed.substr(0, marker);
    const std::string_view exponent_text = printed.substr(marker + 2);
    check(!exponent_text.empty() &&
              exponent_text.find_first_not_of("-0123456789") == std::string_view::npos,
          "engineering exponent is a plain integer", printed);
    const long exponent = std::strtol(std::string(exponent_text).c_str(), nullptr, 10);
    check(exponent % 3 == 0, "engineering exponent a multiple of three", printed);
    const std::string mantissa_digits = without_commas(mantissa_text);
    const double mantissa = std::strtod(mantissa_digits.c_str(), nullptr);
    const double magnitude = std::fabs(mantissa);
    if (value == 0) {
      check(printed == "0 E0", "zero in engineering notation", printed);
      return;
    }
    check(magnitude >= 1 && (magnitude < 1000 || mantissa_digits == "1000" ||
                             mantissa_digits == "-1000"),
          "engineering mantissa from 1 to below 1000", printed);
    // The text read back whole, in double arithmetic alone (so the check holds
    // where long double is a double): the mantissa is within 1e-9 of the exact
    // one, relative to a mantissa of at least 1, plus the roundings of the
    // value's type and of a subnormal.
    const std::string whole = mantissa_digits + "e" + std::to_string(exponent);
    const double back = std::strtod(whole.c_str(), nullptr);
    const double error = std::fabs(back - double{value});
    const double allowed =
        (1e-9 / magnitude + 8 * double{std::numeric_limits<Floating>::epsilon()}) *
            std::fabs(double{value}) +
        std::numeric_limits<double>::denorm_min();
    check(error <= allowed, "engineering text gives the value back", printed);
    return;
  }
  check(printed.find('e') == std::string_view::npos &&
            printed.find('E') == std::string_view::npos,
        "an exponent only in engineering form", printed);
  const std::size_t point = printed.find('.');
  const std::string_view integer_part = printed.substr(0, point);
  check(grouped_integer(integer_part), "integer part grouped in threes", printed);
  if (decimals > 9) return;  // no count reproduces the value; nothing to hold to
  const double read_back = std::strtod(without_commas(printed).c_str(), nullptr);
  const double error = sizeof(Floating) == sizeof(float)
                           ? std::fabs(static_cast<float>(read_back) - value)
                           : std::fabs(read_back - static_cast<double>(value));
  check(error < 1e-9, "printed with ndec's decimals, reads back within 1e-9", printed);
}

void check_known(std::string_view spec, signed char cls, const void* value,
                 std::string_view printed, int decimals) {
  std::string_view literal;
  for (const std::string_view text : {" mm", " deg"}) {
    if (fuzz::ends_with(spec, text)) literal = text;
  }
  check(fuzz::ends_with(printed, literal), "literal text printed behind the value",
        printed);
  printed.remove_suffix(literal.size());
  switch (cls) {
    case valio::CF_CHAR: {
      const char c = static_cast<char>(read_as<valio::cf_char_t>(value));
      check(printed == (c == '\0' ? std::string() : std::string(1, c)),
            "character printed as itself", printed);
      break;
    }
    case valio::CF_STRING:
      check(printed == static_cast<const char*>(value), "text printed as itself",
            printed);
      break;
    case valio::CF_SHORT:
      check_integer(printed, read_as<valio::cf_short_t>(value), false);
      break;
    case valio::CF_USHORT:
      check_integer(printed, read_as<valio::cf_ushort_t>(value), false);
      break;
    case valio::CF_INT:
      check_integer(printed, read_as<valio::cf_int_t>(value), true);
      break;
    case valio::CF_UINT:
      check_integer(printed, read_as<valio::cf_uint_t>(value), true);
      break;
    case valio::CF_LONG:
      check_integer(printed, read_as<valio::cf_long_t>(value), true);
      break;
    case valio::CF_ULONG:
      check_integer(printed, read_as<valio::cf_ulong_t>(value), true);
      break;
    case valio::CF_FLOAT:
      check_floating(printed, read_as<float>(value), decimals);
      break;
    case valio::CF_DOUBLE:
      check_floating(printed, read_as<double>(value), decimals);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in(data, size);
  const std::uint8_t flags = in.byte();
  const std::string label = (flags & 1) != 0 ? "Radius" : "";
  const bool known = (flags & 2) != 0;
  const std::size_t known_index = known ? in.byte() % std::size(kKnownSpecs) : 0;
  const std::string spec = known ? kKnownSpecs[known_index] : in.text();
  unsigned char raw[8];
  in.bytes(raw, sizeof raw);
  const std::string text = in.text();

  test_support::FakeConsole console;
  const signed char cls = valio::cf(console, spec.c_str());
  check(console.take_output() == (cls < 0 ? "cf ERROR\n" : ""),
        "cf prints \"cf ERROR\" for a negative class only");

  // The value in storage of exactly its class's size, so that any read beyond
  // it is caught.
  std::unique_ptr<char[]> value;
  if (cls == valio::CF_STRING) {
    value = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(value.get(), text.c_str(), text.size() + 1);
  } else {
    value = std::make_unique<char[]>(fuzz::variable_size(cls));
    std::memcpy(value.get(), raw, fuzz::variable_size(cls));
  }

  const int decimals = valio::ndec(console, value.get(), spec.c_str());
  const std::string ndec_output = console.take_output();
  if (cls == valio::CF_FLOAT || cls == valio::CF_DOUBLE) {
    check(decimals >= 0 && decimals <= 10, "ndec answers 0 to 10");
    check(ndec_output.empty(), "ndec prints nothing", ndec_output);
  } else {
    check(decimals == 0, "ndec answers 0 outside the floating classes");
    check(ndec_output == (cls < 0 ? "cf ERROR\n" : ""), "ndec prints only cf's message",
          ndec_output);
  }

  valio::vpr(console, label.c_str(), value.get(), spec.c_str());
  const std::string printed = console.take_output();
  check(printed.find('\0') == std::string::npos, "vpr prints no NUL", printed);
  if (cls < 0) {
    check(printed == "cf ERROR\nvpr ERROR\n", "vpr of no class: the two messages",
          printed);
    return 0;
  }
  // A known specification is never refused: its output is checked in full below.
  if (!known && printed == "vpr ERROR\n") return 0;
  const std::string prefix = label.empty() ? "" : label + " = ";
  check(fuzz::starts_with(printed, prefix), "label and \" = \" first", printed);
  if (known)
    check_known(spec, cls, value.get(), std::string_view(printed).substr(prefix.size()),
                decimals);
  return 0;
}
