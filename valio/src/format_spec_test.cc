/*
 * Checks how a specification gets its argument class and how it splits into one printf conversion
 * with literal text around it. The split tables pass the class found by classify on to complete,
 * so a case depends on both, and compare one flat string: "[before|conversion|after]", or "none"
 * for a refusal.
 */
#include "valio/format_spec.h"

#include <gtest/gtest.h>

#include <string>

#include "valio/valio.h"

namespace valio {
namespace {

// The expected classes add up: "d" is 4, 'h' takes 2 off ("hd" 2) and 'l' adds 2 ("ld" 6, and "lx"
// is -1 + 2 = 1), with "lf" stopping at 9. Letters of literal text count too: "%d items" ends in
// 's' and gets 1.
TEST(Classify, FollowsTheLetterArithmetic) {
  const struct {
    const char* spec;
    int cls;
  } cases[] = {
      {"c", 0},        {"s", 1},   {"hd", 2},     {"hi", 2},    {"hu", 3},
      {"d", 4},        {"i", 4},   {"u", 5},      {"ld", 6},    {"Ld", 6},
      {"li", 6},       {"lu", 7},  {"f", 8},      {"e", 8},     {"g", 8},
      {"E", 8},        {"G", 8},   {"F", 8},      {"lf", 9},    {"Lf", 9},
      {"le", 9},       {"lg", 9},  {"x", -1},     {"o", -1},    {"", -1},
      {"h", -3},       {"hx", -3}, {"l", 1},      {"lx", 1},    {"hf", 6},
      {"hlf", 8},      {"lc", 0},  {"du", 5},     {"de", 8},    {"%d items", 1},
      {"%.3f sec", 0}, {"8ld", 6}, {"%8.3lf", 9}, {"lf mm", 9}, {"No. %d", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(classify(c.spec), c.cls) << '"' << c.spec << '"';
}

std::string completed(const char* spec) {
  const auto format = complete(spec, classify(spec));
  if (!format) return "none";
  char conversion[Conversion::kFormatSize];
  // Rebuilt from the parsed fields, not copied from the spec, which is why "Ld" shows as "%ld".
  format->conversion.format(conversion);
  // Appended piece by piece: a literal prepended to a string trips a false
  // -Wrestrict in GCC 12.
  std::string text = "[";
  text.append(format->before).append("|").append(conversion).append("|");
  return text.append(format->after).append("]");
}

// A short-form floating spec loses its width ("8.2lf" gives "%lf"), while one with '%' keeps it.
// Doubled percents stay doubled in the literal parts.
TEST(Complete, TakesApartOneConversionWithItsLiteralText) {
  const struct {
    const char* spec;
    const char* completed;
  } cases[] = {
      {"d", "[|%d|]"},
      {"8ld", "[|%8ld|]"},
      {"Ld", "[|%ld|]"},
      {"-+5.3hd", "[|%-+5.3hd|]"},
      {"d mm", "[|%d| mm]"},
      {"d\n", "[|%d|\n]"},
      {"%#08.3lX lu", "[|%#08.3lX| lu]"},
      {"hu", "[|%hu|]"},
      {"hx u", "[|%hx| u]"},
      {"No. %5d", "[No. |%5d|]"},
      {"%d%%", "[|%d|%%]"},
      {"100%% = %d", "[100%% = |%d|]"},
      {"%c", "[|%c|]"},
      {"%-9c", "[|%-9c|]"},
      {"%-20.5s", "[|%-20.5s|]"},
      {"%8.3lf", "[|%8.3lf|]"},
      {"%10.4Lf", "[|%10.4lf|]"},
      {"%+.2e", "[|%+.2e|]"},
      {"x = %le mm", "[x = |%le| mm]"},
      {"%99.99lf", "[|%99.99lf|]"},
      // Short-form floating: the letter and the text behind it; the precision
      // is ndec's.
      {"lf", "[|%lf|]"},
      {"8.2lf", "[|%lf|]"},
      {"Lg", "[|%lg|]"},
      {"e", "[|%e|]"},
      {"hlf", "[|%f|]"},
      {"lf deg", "[|%lf| deg]"},
      {"\nlf", "[|%lf|]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(completed(c.spec), c.completed) << '"' << c.spec << '"';
}

// Width and precision end at 99, so "%100d" fails where "%99.99lf" passes. "hf" fails because its
// class, 6, is an integer one.
TEST(Complete, RefusesWhatIsNotOneConversionOfTheClassesArgument) {
  const char* const refused[] = {
      "%d items",  // class 1: "%d" does not take a text
      "%.3f sec",  // class 0: "%f" does not take a character
      "%s%n",     "%d %d", "%n d",  "lx",      "hf",   "%lc",  "%ls",  "%hf",
      "%*d",      "%.*lf", "%100d", "%.100lf", "%hhd", "%lld", "%jd",  "%zd",
      "qd",       "%d %",  "%",     "%%d",     "xd",   "du",   "%u h", "%#d",
      "%#s",      "%05c",  "%.2c",  "%0s",     "%5",   "\nd",  "%p d", "%a lf",
  };
  for (const char* spec : refused)
    EXPECT_EQ(completed(spec), "none") << '"' << spec << '"';
}

TEST(Complete, AcceptsOnlyConversionLettersOfTheClasses) {
  for (int byte = 1; byte < 256; ++byte) {
    const char letter = static_cast<char>(byte);
    const std::string spec = std::string("%") + letter;
    bool accepted_by_some_class = false;
    // Tries every class instead of asking classify, so a letter such as 'n' or 'p' accepted under
    // just one of them is still caught.
    for (signed char cls = CF_CHAR; cls <= CF_DOUBLE; ++cls)
      accepted_by_some_class = accepted_by_some_class || complete(spec, cls).has_value();
    EXPECT_EQ(accepted_by_some_class,
              std::string_view("csdiuoxXeEfFgG").find(letter) != std::string_view::npos)
        << "letter " << byte;
  }
}

// Only the joined text is compared, so where one run ends and the next begins is left open.
TEST(Complete, LiteralRunsTurnDoubledPercentIntoOne) {
  std::string joined;
  for_each_literal_run("100%% of %%%% x", [&](std::string_view run) { joined += run; });
  EXPECT_EQ(joined, "100% of %% x");
}

}  // namespace
}  // namespace valio
