// Reads the report that boltcircle writes: the head, the column heads and one
// row per hole. Lines end in CR LF or LF; every line, the last included, ends
// in one. Each number keeps its text as well as its value, so a drawing can
// carry the report's own digits.
//
//   Kestramond specification:
//   Radius of bolt circle = 2.5000
//   Bolt hole diameter = 0.5000
//   Spacing between hole edges = 1.4134
//   Angular offset of first hole = 22.5000 deg
//   X offset of bolt circle center = -1.0000
//   Y offset of bolt circle center = 0.0000
//
//   HOLE       ANGLE     X-COORD     Y-COORD
//
//      1     22.5000      1.3097      0.9567
//   ...
//
//   -> radius {"2.5000", 2.5}, ..., holes[0] {1, {"22.5000", 22.5}, {"1.3097", ...}}
//
// A number is an optional minus sign, one or more digits, a point and exactly
// four digits ("-0.0000", "123456.7890"). Rows are numbered 1, 2, 3, ... up to
// at most 32767, each row's four fields separated by blanks. A report without
// rows (from a hole count below zero) is a report.
//
// Failures, each with the line number (from 1) and what was expected there:
//   a line that is not the head line due:   line 3: expected "Bolt hole diameter = "
//                                           and a number, found "Bolt diameter = 0.5"
//   a malformed number:                     line 2: expected a number with four
//                                           decimals after "Radius of bolt circle = ",
//                                           found "1.5"
//   a row out of order:                     line 13: expected the row of hole 3,
//                                           found hole 4
//   a row with fields missing or extra:     line 11: expected hole number, angle,
//                                           X and Y, found "   1      0.0000"
//   the file ends early, or without a line end after its last line:
//                                           line 7: expected "Y offset of bolt circle
//                                           center = " and a number, found the end
//                                           of the file
//   more than kLongestReport (31382937) bytes, at the line of the first byte
//   beyond them:                            line 32778: expected the end of the
//                                           file, found more than any report
//                                           holds (31382937 bytes)
//   fewer rows than the report's figures describe (rows ending early), at
//   the line where the next row belongs:
//                                           line 16: the report's angles are
//                                           those of 8 holes; it holds 5 rows
//                                           line 12: the report's spacing
//                                           between hole edges is that of 8
//                                           holes; it holds 1 row
//     Row k's angle is the offset plus (k - 1) * 360 / n, the spacing
//     2 R sin(180 / n) - d (-d for one hole), each to four decimals; where
//     these cannot tell (a 1-hole report without its row is that of -1
//     hole), the report is read as it is: every report the calculator
//     writes is read whole.
// The text found is quoted as host::quoted_excerpt quotes it: at most 48 bytes,
// then "...", controls and bytes that are not UTF-8 written as \xNN.

#ifndef REPORT_REPORT_READER_H_
#define REPORT_REPORT_READER_H_

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/report_format.h"

namespace reports {

struct ReportNumber {
  std::string text;  // as in the report: "-1.0000"
  double value = 0.0;
};

struct HoleRow {
  int number = 0;
  ReportNumber angle;  // degrees
  ReportNumber x;
  ReportNumber y;
};

struct Report {
  ReportNumber radius;
  ReportNumber hole_diameter;
  ReportNumber spacing;         // between hole edges; below zero: overlap
  ReportNumber angular_offset;  // degrees
  ReportNumber x_offset;
  ReportNumber y_offset;
  std::vector<HoleRow> holes;
  // How the report's first line ends, "\r\n" or "\n": what a product
  // written in the report's own lines ends its lines with.
  std::string line_end = "\r\n";
};

// The most rows a report can hold: hole numbers are 16-bit.
inline constexpr int kMostHoles = 32767;

// The widest number boltcircle writes, "%.4lf" of -DBL_MAX: the sign, 309
// digits, the point and four decimals.
inline constexpr std::size_t kWidestReportNumber =
    1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + kDecimals;
static_assert(kWidestReportNumber == 315);

// The longest head: its ten lines' own text (report_format.h), six numbers
// of the widest and a CR LF for each line.
constexpr std::size_t longest_head() {
  std::size_t length = std::char_traits<char>::length(kTitle) +
                       std::char_traits<char>::length(kColumnHeadings) +
                       std::size_t{10} * 2;
  for (const HeadLine& line : kHeadLines)
    length += std::char_traits<char>::length(line.label) +
              std::char_traits<char>::length(line.after) + kWidestReportNumber;
  return length;
}
inline constexpr std::size_t kLongestHead = longest_head();

// The longest rows, "%4d  %10.4lf  %10.4lf  %10.4lf" and CR LF for each hole
// up to kMostHoles, with three numbers of the widest: hole numbers 1 to 9999
// are padded to 4 characters, 10000 and up take 5.
inline constexpr std::size_t kLongestRows =
    static_cast<std::size_t>(kMostHoles) * (3 * (2 + kWidestReportNumber) + 2) +
    std::size_t{9999} * 4 + static_cast<std::size_t>(kMostHoles - 9999) * 5;

// The longest report boltcircle can write, in bytes: a text longer than this
// is no report, and a reader need not take in more than one byte beyond it.
inline constexpr std::size_t kLongestReport = kLongestHead + kLongestRows;
static_assert(kLongestReport == 31'382'937);

struct ReadError {
  int line = 0;         // from 1
  std::string message;  // "expected ..., found ..."
};

// The report in `text`, or nothing with `error` set. A text longer than
// kLongestReport is refused before any of its lines is read.
std::optional<Report> read_report(std::string_view text, ReadError& error);

// "-0.0000" -> -0.0, "12.5000" -> 12.5; nothing for any other form ("1.5",
// "+1.0000", " 1.0000", "1.00001").
std::optional<double> parse_report_number(std::string_view text);

}  // namespace reports

#endif  // REPORT_REPORT_READER_H_
