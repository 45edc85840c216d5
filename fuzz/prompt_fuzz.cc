// The value prompt: vin with any specification, default, label, units and
// answer bytes, on a scripted console.
//
// Input: a flags byte (bit 0: take the specification from kKnownSpecs by the
// next byte, else as a text up to a NUL), 8 bytes of the default (a double),
// then texts up to a NUL: the label, the units, the CF_STRING variable's text
// (its first 39 characters), and the rest is standard input.
//
// vin must print the prompt, read exactly one line (none on the error path),
// and store what an independent reading of the answer gives: strtoll and
// strtod on the answer's decimal number, range-checked, else the default
// converted to the class's type.

#include <cerrno>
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
    "d", "i",  "u",  "hd", "hu",    "ld",      "lu",    "c",       "s",
    "f", "lf", "le", "Lg", "%8.3e", "%10.4lf", "lf mm", "No. %5d",
};

constexpr std::size_t kTextBuffer = 40;  // what a CF_STRING caller provides

// The answer as a C program would see the line: up to "\n" or "\r\n", and up
// to its first NUL.
std::string answer_of(std::string_view input) {
  const std::size_t line_end = input.find('\n');
  std::string_view line = input.substr(0, line_end);
  if (line_end != std::string_view::npos && fuzz::ends_with(line, "\r"))
    line.remove_suffix(1);
  return std::string(line.substr(0, line.find('\0')));
}

template <typename T>
void put(unsigned char* out, T value) {
  std::memcpy(out, &value, sizeof value);
}

// The default in the class's type: integers truncated toward zero, low bits
// kept; NaN and magnitudes from 2^63 count as 0.
void put_default(signed char cls, double dflt, unsigned char* out) {
  const std::int64_t whole =
      std::fabs(dflt) < 9223372036854775808.0 ? static_cast<std::int64_t>(dflt) : 0;
  switch (cls) {
    case valio::CF_CHAR:
      return put(out, static_cast<valio::cf_char_t>(whole));
    case valio::CF_SHORT:
    case valio::CF_INT:
      return put(out, static_cast<std::int16_t>(whole));
    case valio::CF_USHORT:
    case valio::CF_UINT:
      return put(out, static_cast<std::uint16_t>(whole));
    case valio::CF_LONG:
      return put(out, static_cast<std::int32_t>(whole));
    case valio::CF_ULONG:
      return put(out, static_cast<std::uint32_t>(whole));
    case valio::CF_FLOAT:
      return put(out, static_cast<float>(dflt));
    default:
      return put(out, dflt);
  }
}

// An integer answer in [least, most], read by strtoll.
bool put_integer(const std::string& answer, long long least, long long most,
                 std::size_t size, unsigned char* out) {
  const char* const start = answer.c_str();
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(start, &end, 10);
  if (end == start || errno == ERANGE || number < least || number > most) return false;
  if (least < 0) {
    if (size == 2) return put(out, static_cast<std::int16_t>(number)), true;
    return put(out, static_cast<std::int32_t>(number)), true;
  }
  if (size == 2) return put(out, static_cast<std::uint16_t>(number)), true;
  return put(out, static_cast<std::uint32_t>(number)), true;
}

// The decimal number at the start of the answer (after white space): sign,
// digits, fraction, and an exponent only where it has digits.
std::string decimal_prefix(const std::string& answer) {
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = answer.find_first_not_of(" \t\n\v\f\r");
  if (i == std::string::npos) return "";
  const std::size_t start = i;
  if (answer[i] == '+' || answer[i] == '-') ++i;
  bool any_digit = false;
  while (i < answer.size() && is_digit(answer[i])) ++i, any_digit = true;
  if (i < answer.size() && answer[i] == '.') {
    ++i;
    while (i < answer.size() && is_digit(answer[i])) ++i, any_digit = true;
  }
  if (!any_digit) return "";
  if (i < answer.size() && (answer[i] == 'e' || answer[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < answer.size() && (answer[j] == '+' || answer[j] == '-')) ++j;
    if (j < answer.size() && is_digit(answer[j])) {
      while (j < answer.size() && is_digit(answer[j])) ++j;
      i = j;
    }
  }
  return answer.substr(start, i - start);
}

// A floating answer, read by strtod or strtof, when it is within the type's
// range; numbers below its least magnitude round as the reading gives them.
template <typename Floating>
bool put_floating(const std::string& answer, unsigned char* out) {
  const std::string number = decimal_prefix(answer);
  if (number.empty()) return false;
  errno = 0;
  const Floating read = sizeof(Floating) == sizeof(float)
                            ? static_cast<Floating>(std::strtof(number.c_str(), nullptr))
                            : static_cast<Floating>(std::strtod(number.c_str(), nullptr));
  if (std::isinf(read)) return false;
  put(out, read);
  return true;
}

// What vin must leave in the variable, in `out`.
void expected_value(signed char cls, const std::string& answer, double dflt,
                    const std::string& text, unsigned char* out) {
  switch (cls) {
    case valio::CF_CHAR:
      if (!answer.empty()) return put(out, static_cast<valio::cf_char_t>(answer[0]));
      break;
    case valio::CF_STRING: {
      const std::string kept = answer.empty() ? text : answer.substr(0, kTextBuffer - 1);
      std::memcpy(out, kept.c_str(), kept.size() + 1);
      return;
    }
    case valio::CF_SHORT:
    case valio::CF_INT:
      if (put_integer(answer, INT16_MIN, INT16_MAX, 2, out)) return;
      break;
    case valio::CF_USHORT:
    case valio::CF_UINT:
      if (put_integer(answer, 0, UINT16_MAX, 2, out)) return;
      break;
    case valio::CF_LONG:
      if (put_integer(answer, INT32_MIN, INT32_MAX, 4, out)) return;
      break;
    case valio::CF_ULONG:
      if (put_integer(answer, 0, UINT32_MAX, 4, out)) return;
      break;
    case valio::CF_FLOAT:
      if (put_floating<float>(answer, out)) return;
      break;
    default:
      if (put_floating<double>(answer, out)) return;
      break;
  }
  put_default(cls, dflt, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput in(data, size);
  const bool known = (in.byte() & 1) != 0;
  const std::string spec = known ? kKnownSpecs[in.byte() % std::size(kKnownSpecs)] : "";
  double dflt = 0;
  in.bytes(&dflt, sizeof dflt);
  const std::string given_spec = known ? spec : in.text();
  const std::string label = in.text();
  const std::string units = in.text();
  const std::string text = in.text().substr(0, kTextBuffer - 1);
  const std::string_view input = in.rest();

  test_support::FakeConsole scratch;
  const signed char cls = valio::cf(scratch, given_spec.c_str());
  // The variable in storage of exactly the size its class names, so that any
  // write beyond it is caught; filled with a pattern to see what vin changed.
  const std::size_t storage = fuzz::variable_size(cls, kTextBuffer);
  auto value = std::make_unique<unsigned char[]>(storage);
  std::memset(value.get(), 0xA5, storage);
  if (cls == valio::CF_STRING) std::memcpy(value.get(), text.c_str(), text.size() + 1);
  auto before = std::make_unique<unsigned char[]>(storage);
  std::memcpy(before.get(), value.get(), storage);

  test_support::FakeConsole console(input);
  valio::vin(console, label.c_str(), value.get(), given_spec.c_str(), dflt,
             units.c_str());
  const std::string shown = console.take_output();

  const std::string head = label + " [";
  check(fuzz::starts_with(shown, head), "the prompt starts with the label and \" [\"",
        shown);
  const bool refused = shown == head + (cls < 0 ? "cf ERROR\n" : "") + "VIN ERROR\n";
  if (cls < 0 || refused) {
    check(refused, "no class: the two messages", shown);
    check(!known, "a known specification is accepted", given_spec);
    check(console.unread() == input, "nothing read on the error path");
    check(std::memcmp(value.get(), before.get(), storage) == 0,
          "the variable is left alone on the error path");
    return 0;
  }

  if (cls == valio::CF_STRING) {
    check(shown == head + text + "] ? ", "a text prompt shows the text", shown);
  } else {
    check(fuzz::ends_with(shown, (units.empty() ? "" : " " + units) + "] ? "),
          "the prompt ends with the units and \"] ? \"", shown);
  }
  const std::size_t line_end = input.find('\n');
  check(console.unread() ==
            (line_end == std::string_view::npos ? "" : input.substr(line_end + 1)),
        "exactly one line is read");

  const std::string answer = answer_of(input);
  auto expected = std::make_unique<unsigned char[]>(storage);
  std::memcpy(expected.get(), before.get(), storage);
  expected_value(cls, answer, dflt, text, expected.get());
  const std::size_t compared =
      cls == valio::CF_STRING
          ? std::strlen(reinterpret_cast<const char*>(expected.get())) + 1
          : storage;
  check(std::memcmp(value.get(), expected.get(), compared) == 0,
        "the variable holds the answer's value, else the default", answer);
  return 0;
}
