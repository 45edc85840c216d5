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
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "calc/e2e_child.h"
#include "calc/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using calc_e2e::ChildOutcome;
using calc_e2e::ChildRun;

using calc_e2e::kClosing;
using calc_e2e::kNoHoles;
using calc_e2e::kPrompts;
using calc_e2e::kTitle;
using calc_e2e::kWarning;

// A report taken apart: the numbers of its head as printed, and its rows.
struct Report {
  std::string radius, diameter, spacing, offset, x, y;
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
  r.radius = after_label(lines[1], "Radius of bolt circle = ");
  r.diameter = after_label(lines[2], "Bolt hole diameter = ");
  r.spacing = after_label(lines[3], "Spacing between hole edges = ");
  r.offset = after_label(lines[4], "Angular offset of first hole = ", " deg");
  r.x = after_label(lines[5], "X offset of bolt circle center = ");
  r.y = after_label(lines[6], "Y offset of bolt circle center = ");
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

class HostileAnswers : public testing::Test {
 protected:
  ChildOutcome run(const std::string& answers) {
    fs::remove(dir_.path() / "KESTRAMO.DAT");
    ChildOutcome outcome =
        calc_e2e::run_boltcircle({.dir = dir_.path(), .answers = answers});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.errors, "");
    return outcome;
  }

  std::string report() const {
    const fs::path path = dir_.path() / "KESTRAMO.DAT";
    return fs::exists(path) ? calc_e2e::read_file(path) : "";
  }

  calc::ScratchDir dir_{"boltcircle_hostile"};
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

  const struct {
    const char* what;
    std::string answers;
    bool warning;
    int rows;  // -1: status 2, no report
    const char *radius = "", *diameter = "", *spacing = "", *offset = "", *x = "",
               *y = "";
  } cases[] = {
      // Long lines are consumed whole: the next answer goes to the next prompt.
      {"a 1 MB line, then a radius", std::string(kMegabyte, 'x') + "\n3\n", false, 5,
       "3.0000", "0.5000", "3.0267", "0.0000", "0.0000", "0.0000"},
      {"1 MB of blanks before the count", std::string(kMegabyte, ' ') + "4\n", false, 4,
       "1.0000", "0.5000", "0.9142", "0.0000", "0.0000", "0.0000"},
      {"a radius of 1 MB of digits: beyond range",
       digits_after("\n", kMegabyte, '9') + "\n2\n", true, 5, "1.0000", "2.0000",
       "-0.8244", "0.0000", "0.0000", "0.0000"},
      {"2 after a million leading zeros and a 7-digit exponent",
       digits_after("\n0.", 1000000, '0') + "2e1000001\n", false, 5, "2.0000", "0.5000",
       "1.8511", "0.0000", "0.0000", "0.0000"},
      {"1 MB of digits scaled back down to 2",
       digits_after("\n2", kMegabyte, '0') + "e-" + std::to_string(kMegabyte) + "\n",
       false, 5, "2.0000", "0.5000", "1.8511", "0.0000", "0.0000", "0.0000"},
      // The answer ends at a NUL; the rest of its line is skipped.
      {"a NUL after the count",
       std::string("4\0"
                   "9\n2\n",
                   6),
       false, 4, "2.0000", "0.5000", "2.3284", "0.0000", "0.0000", "0.0000"},
      {"a NUL before the count",
       std::string("\0"
                   "4\n2\n",
                   5),
       false, 5, "2.0000", "0.5000", "1.8511", "0.0000", "0.0000", "0.0000"},
      {"CR LF line ends", "4\r\n2\r\n0.25\r\n90\r\n1\r\n-1\r\n", false, 4, "2.0000",
       "0.2500", "2.5784", "90.0000", "1.0000", "-1.0000"},
      {"bare CR: one line, the first number only", "4\r2\r0.25\r90\r1\r-1\r", false, 4,
       "1.0000", "0.5000", "0.9142", "0.0000", "0.0000", "0.0000"},
      {"end of input after the 1st answer", first(1), false, 4, "1.0000", "0.5000",
       "0.9142", "0.0000", "0.0000", "0.0000"},
      {"end of input after the 2nd answer", first(2), false, 4, "2.0000", "0.5000",
       "2.3284", "0.0000", "0.0000", "0.0000"},
      {"end of input after the 3rd answer", first(3), false, 4, "2.0000", "0.2500",
       "2.5784", "0.0000", "0.0000", "0.0000"},
      {"end of input after the 4th answer", first(4), false, 4, "2.0000", "0.2500",
       "2.5784", "90.0000", "0.0000", "0.0000"},
      {"end of input after the 5th answer", first(5), false, 4, "2.0000", "0.2500",
       "2.5784", "90.0000", "1.0000", "0.0000"},
      {"end of input after the 6th answer", first(6), false, 4, "2.0000", "0.2500",
       "2.5784", "90.0000", "1.0000", "-1.0000"},
      {"a last line without a line end", "4\n2\n0.25\n90\n1\n-1", false, 4, "2.0000",
       "0.2500", "2.5784", "90.0000", "1.0000", "-1.0000"},
      {"400 digits: beyond every range",
       digits(400, '1') + "\n" + digits(400, '1') + "\n", false, 5, "1.0000", "0.5000",
       "0.6756", "0.0000", "0.0000", "0.0000"},
      {"400 digits: below the least double", digits_after("\n\n0.", 398, '0') + "1\n",
       false, 5, "1.0000", "0.0000", "1.1756", "0.0000", "0.0000", "0.0000"},
      {"400 digits that round to 0.5", digits_after("\n\n\n0.4", 398, '9') + "\n", false,
       5, "1.0000", "0.5000", "0.6756", "0.5000", "0.0000", "0.0000"},
      {"-0 holes: nothing to report", "-0\n", false, -1},
      {"a radius of -0", "\n-0\n", true, 5, "-0.0000", "0.5000", "-0.5000", "0.0000",
       "0.0000", "0.0000"},
      {"1e400 as the count reads 1", "1e400\n", true, 1, "1.0000", "0.5000", "-0.5000",
       "0.0000", "0.0000", "0.0000"},
      {"1e400 as the radius: beyond range", "\n1e400\n", false, 5, "1.0000", "0.5000",
       "0.6756", "0.0000", "0.0000", "0.0000"},
      {"1e-400 as the radius rounds to 0", "\n1e-400\n", true, 5, "0.0000", "0.5000",
       "-0.5000", "0.0000", "0.0000", "0.0000"},
      {"0x10 as the count reads 0", "0x10\n", false, -1},
      {"0x10 as the diameter reads 0", "\n\n0x10\n", false, 5, "1.0000", "0.0000",
       "1.1756", "0.0000", "0.0000", "0.0000"},
      {"nan and inf", "\nnan\ninf\n-inf\n", false, 5, "1.0000", "0.5000", "0.6756",
       "0.0000", "0.0000", "0.0000"},
      {"+, - and . alone", "+\n-\n.\n", false, 5, "1.0000", "0.5000", "0.6756", "0.0000",
       "0.0000", "0.0000"},
      {"1,5 as the diameter reads 1", "\n\n1,5\n", false, 5, "1.0000", "1.0000", "0.1756",
       "0.0000", "0.0000", "0.0000"},
      {"1,5 as the count reads 1", "1,5\n", true, 1, "1.0000", "0.5000", "-0.5000",
       "0.0000", "0.0000", "0.0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildOutcome outcome = run(c.answers);
    const std::string dialogue = std::string(kTitle) + kPrompts;
    if (c.rows < 0) {
      EXPECT_EQ(outcome.status, 2);
      EXPECT_EQ(outcome.console, dialogue + kNoHoles);
      EXPECT_FALSE(fs::exists(dir_.path() / "KESTRAMO.DAT"));
      continue;
    }
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.console, dialogue + (c.warning ? kWarning : "") + kClosing);
    const Report r = parse_report(report());
    EXPECT_EQ(r.radius, c.radius);
    EXPECT_EQ(r.diameter, c.diameter);
    EXPECT_EQ(r.spacing, c.spacing);
    EXPECT_EQ(r.offset, c.offset);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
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

    const ChildOutcome outcome = run(answers);
    const std::string dialogue = std::string(kTitle) + kPrompts;
    ASSERT_EQ(outcome.console.substr(0, dialogue.size()), dialogue);
    const long holes = hole_count(answers);
    if (holes == 0) {
      EXPECT_EQ(outcome.status, 2);
      EXPECT_FALSE(fs::exists(dir_.path() / "KESTRAMO.DAT"));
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
