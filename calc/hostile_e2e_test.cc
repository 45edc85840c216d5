// Hostile answers at the prompts, end to end: the built boltcircle with piped
// answers in a scratch directory, its exit status, console and report.
//
// What the run does with each answer follows from how a prompt reads a line:
// a line ends at LF or CR LF (a bare CR is an ordinary character), the answer
// ends at its first NUL, the whole line is consumed whatever its length, and
// an answer without a number in the variable's range leaves the default
// (5 holes, radius 1, diameter 0.5, offsets 0).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "testing/e2e_test.h"

namespace {

namespace fs = std::filesystem;
using test_support::ChildOutcome;
using test_support::EndToEndTest;

using test_support::kClosing;
using test_support::kNoHoles;
using test_support::kPrompts;
using test_support::kTitle;
using test_support::kWarning;

// The numbers of a report's head as printed: those of the defaults (5 holes,
// radius 1, diameter 0.5, offsets 0) unless a case names others.
struct Head {
  std::string radius = "1.0000";
  std::string diameter = "0.5000";
  std::string spacing = "0.6756";
  std::string offset = "0.0000";
  std::string x = "0.0000";
  std::string y = "0.0000";

  bool operator==(const Head&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Head& h) {
    return os << "{radius " << h.radius << ", diameter " << h.diameter << ", spacing "
              << h.spacing << ", offset " << h.offset << ", x " << h.x << ", y " << h.y
              << "}";
  }
};

// A report taken apart: its head and its rows.
struct Report {
  Head head;
  std::vector<std::string> rows;
};

std::vector<std::string> crlf_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the report ends with a line's CR LF";
  return lines;
}

// The text behind `label` on `line`, or a note of the mismatch.
std::string after_label(const std::string& line, const std::string& label,
                        const std::string& tail = "") {
  if (line.rfind(label, 0) != 0 || line.size() < label.size() + tail.size() ||
      line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
    return "<" + line + ">";
  return line.substr(label.size(), line.size() - label.size() - tail.size());
}

Report parse_report(const std::string& text) {
  const std::vector<std::string> lines = crlf_lines(text);
  Report r;
  if (lines.size() < 10) {
    ADD_FAILURE() << "a report of " << lines.size() << " lines";
    return r;
  }
  EXPECT_EQ(lines[0], "Kestramond specification:");
  r.head.radius = after_label(lines[1], "Radius of bolt circle = ");
  r.head.diameter = after_label(lines[2], "Bolt hole diameter = ");
  r.head.spacing = after_label(lines[3], "Spacing between hole edges = ");
  r.head.offset = after_label(lines[4], "Angular offset of first hole = ", " deg");
  r.head.x = after_label(lines[5], "X offset of bolt circle center = ");
  r.head.y = after_label(lines[6], "Y offset of bolt circle center = ");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "HOLE       ANGLE     X-COORD     Y-COORD");
  EXPECT_EQ(lines[9], "");
  r.rows.assign(lines.begin() + 10, lines.end());
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    EXPECT_EQ(r.rows[i].size(), 40u) << r.rows[i];
    EXPECT_EQ(std::stoi(r.rows[i].substr(0, 4)), static_cast<int>(i + 1)) << r.rows[i];
  }
  return r;
}

class HostileAnswers : public EndToEndTest {
 protected:
  HostileAnswers() : EndToEndTest("boltcircle_hostile") {}

  // A run with `answers` where there is no earlier report.
  ChildOutcome run_answers(const std::string& answers) {
    fs::remove(report_path());
    return run({.answers = answers});
  }
};

std::string digits(std::size_t count, char digit) {
  return std::string(count, digit);
}

// `text` followed by `count` copies of `digit`. Built by appending, since a
// literal prepended to a long string trips a false -Wrestrict in GCC 12.
std::string digits_after(std::string_view text, std::size_t count, char digit) {
  std::string joined(text);
  joined.append(count, digit);
  return joined;
}

TEST_F(HostileAnswers, EachAnswerTakesItsValueOrTheDefault) {
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  // The answers of a full dialogue, to be cut short.
  const std::string six[] = {"4\n", "2\n", "0.25\n", "90\n", "1\n", "-1\n"};
  auto first = [&](int count) {
    std::string answers;
    for (int i = 0; i < count; ++i) answers += six[i];
    return answers;
  };

  // All six answered: count 4, radius 2, diameter 0.25, offset 90, x 1, y -1.
  const Head kAllSix = {.radius = "2.0000",
                        .diameter = "0.2500",
                        .spacing = "2.5784",
                        .offset = "90.0000",
                        .x = "1.0000",
                        .y = "-1.0000"};
  constexpr int kNoReport = -1;  // status 2, and no report

  const struct {
    const char* what;
    std::string answers;
    bool warning = false;
    int rows = 5;
    Head head = {};
  } cases[] = {
      // Long lines are consumed whole: the next answer goes to the next prompt.
      {.what = "a 1 MB line, then a radius",
       .answers = std::string(kMegabyte, 'x') + "\n3\n",
       .head = {.radius = "3.0000", .spacing = "3.0267"}},
      {.what = "1 MB of blanks before the count",
       .answers = std::string(kMegabyte, ' ') + "4\n",
       .rows = 4,
       .head = {.spacing = "0.9142"}},
      {.what = "a radius of 1 MB of digits: beyond range",
       .answers = digits_after("\n", kMegabyte, '9') + "\n2\n",
       .warning = true,
       .head = {.diameter = "2.0000", .spacing = "-0.8244"}},
      {.what = "2 after a million leading zeros and a 7-digit exponent",
       .answers = digits_after("\n0.", 1000000, '0') + "2e1000001\n",
       .head = {.radius = "2.0000", .spacing = "1.8511"}},
      {.what = "1 MB of digits scaled back down to 2",
       .answers =
           digits_after("\n2", kMegabyte, '0') + "e-" + std::to_string(kMegabyte) + "\n",
       .head = {.radius = "2.0000", .spacing = "1.8511"}},
      // The answer ends at a NUL; the rest of its line is skipped.
      {.what = "a NUL after the count",
       .answers = std::string("4\0"
                              "9\n2\n",
                              6),
       .rows = 4,
       .head = {.radius = "2.0000", .spacing = "2.3284"}},
      {.what = "a NUL before the count",
       .answers = std::string("\0"
                              "4\n2\n",
                              5),
       .head = {.radius = "2.0000", .spacing = "1.8511"}},
      {.what = "CR LF line ends",
       .answers = "4\r\n2\r\n0.25\r\n90\r\n1\r\n-1\r\n",
       .rows = 4,
       .head = kAllSix},
      {.what = "bare CR: one line, the first number only",
       .answers = "4\r2\r0.25\r90\r1\r-1\r",
       .rows = 4,
       .head = {.spacing = "0.9142"}},
      {.what = "end of input after the 1st answer",
       .answers = first(1),
       .rows = 4,
       .head = {.spacing = "0.9142"}},
      {.what = "end of input after the 2nd answer",
       .answers = first(2),
       .rows = 4,
       .head = {.radius = "2.0000", .spacing = "2.3284"}},
      {.what = "end of input after the 3rd answer",
       .answers = first(3),
       .rows = 4,
       .head = {.radius = "2.0000", .diameter = "0.2500", .spacing = "2.5784"}},
      {.what = "end of input after the 4th answer",
       .answers = first(4),
       .rows = 4,
       .head = {.radius = "2.0000",
                .diameter = "0.2500",
                .spacing = "2.5784",
                .offset = "90.0000"}},
      {.what = "end of input after the 5th answer",
       .answers = first(5),
       .rows = 4,
       .head = {.radius = "2.0000",
                .diameter = "0.2500",
                .spacing = "2.5784",
                .offset = "90.0000",
                .x = "1.0000"}},
      {.what = "end of input after the 6th answer",
       .answers = first(6),
       .rows = 4,
       .head = kAllSix},
      {.what = "a last line without a line end",
       .answers = "4\n2\n0.25\n90\n1\n-1",
       .rows = 4,
       .head = kAllSix},
      {.what = "400 digits: beyond every range",
       .answers = digits(400, '1') + "\n" + digits(400, '1') + "\n"},
      {.what = "400 digits: below the least double",
       .answers = digits_after("\n\n0.", 398, '0') + "1\n",
       .head = {.diameter = "0.0000", .spacing = "1.1756"}},
      {.what = "400 digits that round to 0.5",
       .answers = digits_after("\n\n\n0.4", 398, '9') + "\n",
       .head = {.offset = "0.5000"}},
      {.what = "-0 holes: nothing to report", .answers = "-0\n", .rows = kNoReport},
      {.what = "a radius of -0",
       .answers = "\n-0\n",
       .warning = true,
       .head = {.radius = "-0.0000", .spacing = "-0.5000"}},
      {.what = "1e400 as the count reads 1",
       .answers = "1e400\n",
       .warning = true,
       .rows = 1,
       .head = {.spacing = "-0.5000"}},
      {.what = "1e400 as the radius: beyond range", .answers = "\n1e400\n"},
      {.what = "1e-400 as the radius rounds to 0",
       .answers = "\n1e-400\n",
       .warning = true,
       .head = {.radius = "0.0000", .spacing = "-0.5000"}},
      {.what = "0x10 as the count reads 0", .answers = "0x10\n", .rows = kNoReport},
      {.what = "0x10 as the diameter reads 0",
       .answers = "\n\n0x10\n",
       .head = {.diameter = "0.0000", .spacing = "1.1756"}},
      {.what = "nan and inf", .answers = "\nnan\ninf\n-inf\n"},
      {.what = "+, - and . alone", .answers = "+\n-\n.\n"},
      {.what = "1,5 as the diameter reads 1",
       .answers = "\n\n1,5\n",
       .head = {.diameter = "1.0000", .spacing = "0.1756"}},
      {.what = "1,5 as the count reads 1",
       .answers = "1,5\n",
       .warning = true,
       .rows = 1,
       .head = {.spacing = "-0.5000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildOutcome outcome = run_answers(c.answers);
    const std::string dialogue = std::string(kTitle) + kPrompts;
    if (c.rows == kNoReport) {
      EXPECT_EQ(outcome.status, 2);
      EXPECT_EQ(outcome.console, dialogue + kNoHoles);
      EXPECT_FALSE(fs::exists(report_path()));
      continue;
    }
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.console, dialogue + (c.warning ? kWarning : "") + kClosing);
    const Report r = parse_report(report());
    EXPECT_EQ(r.head, c.head);
    EXPECT_EQ(r.rows.size(), static_cast<std::size_t>(c.rows));
  }
}

// The hole count that a C program's strtol reads from the first answer line,
// as the prompt for "d" takes it: 5 when it gives no number of 16 bits.
long hole_count(const std::string& answers) {
  std::string line = answers.substr(0, answers.find('\n'));
  line = line.substr(0, line.find('\0'));
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(line.c_str(), &end, 10);
  if (end == line.c_str() || errno == ERANGE || n < -32768 || n > 32767) return 5;
  return n;
}

TEST_F(HostileAnswers, RandomBytesGiveACompleteRunOrNone) {
  // Fixed seeds, so that a failure can be run again; raw engine output is the
  // same on every platform.
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 bytes(seed);
    std::string answers(4096, '\0');
    for (char& c : answers) c = static_cast<char>(bytes() & 0xFF);
    // Every other seed starts with a count, so that rows are written too.
    if (seed % 2 == 0) answers = std::to_string(seed) + "\n" + answers;

    const ChildOutcome outcome = run_answers(answers);
    const std::string dialogue = std::string(kTitle) + kPrompts;
    ASSERT_EQ(outcome.console.substr(0, dialogue.size()), dialogue);
    const long holes = hole_count(answers);
    if (holes == 0) {
      EXPECT_EQ(outcome.status, 2);
      EXPECT_FALSE(fs::exists(report_path()));
      continue;
    }
    EXPECT_EQ(outcome.status, 0);
    const std::string end = outcome.console.substr(dialogue.size());
    EXPECT_TRUE(end == kClosing || end == std::string(kWarning) + kClosing) << end;
    const Report r = parse_report(report());
    EXPECT_EQ(r.rows.size(), static_cast<std::size_t>(holes < 0 ? 0 : holes));
  }
}

}  // namespace
