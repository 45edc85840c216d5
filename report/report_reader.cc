#include "report/report_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

#include "host/shown_text.h"

namespace reports {
namespace {

// `text` quoted as every message quotes input, shortened and escaped so that a
// binary file cannot send control sequences to the terminal.
std::string quote(std::string_view text) {
  return host::quoted_excerpt(text);
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The report's text one line at a time.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  // The next line without its line end, or nothing at the end of the text.
  // A last line without a line end counts as the end of the text: the file
  // was cut short.
  std::optional<std::string_view> next() {
    ++number_;
    const std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) {
      unterminated_ = text_.substr(position_);
      position_ = text_.size();
      return std::nullopt;
    }
    std::string_view line = text_.substr(position_, end - position_);
    const bool crlf = !line.empty() && line.back() == '\r';
    if (crlf) line.remove_suffix(1);
    // Blanks after a line's text, as an editor may leave them.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    if (number_ == 1) first_crlf_ = crlf;
    position_ = end + 1;
    return line;
  }

  int number() const { return number_; }

  // Whether the first line ended in CR LF.
  bool first_crlf() const { return first_crlf_; }

  // Whether the text ended in a line without its line end.
  bool cut_short() const { return !unterminated_.empty(); }

  // What the text holds where next() found no line.
  std::string found_at_end() const {
    if (unterminated_.empty()) return "the end of the file";
    return quote(unterminated_) + " without a line end";
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  int number_ = 0;
  bool first_crlf_ = true;
  std::string_view unterminated_;
};

// How far a figure the reader recomputes from the report's printed ones may
// lie from the printed one, beyond the roundings to four decimals: a billionth
// of the magnitudes involved, far above what doubles lose on the way and far
// below what a missing hole changes.
constexpr double kRelativeSlack = 1e-9;

// "1 hole", "8 holes"; "1 row", "5 rows".
std::string counted(long long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Whether the report's figures are those of as many holes as it has rows:
// nothing when they are, or cannot tell; else what they describe. Row k's
// angle is the offset plus (k - 1) * 360 / n, and the spacing is
// 2 R sin(180 / n) - d (-d for one hole); each printed to four decimals, so
// each within half a unit of its fourth decimal.
std::optional<std::string> rows_missing(const Report& report) {
  const auto row_count = static_cast<long long>(report.holes.size());
  const double rows = static_cast<double>(row_count);
  const std::string holds = report.holes.empty()
                                ? "it holds no rows"
                                : "it holds " + counted(row_count, "row", "rows");
  const double radius = report.radius.value;
  const double diameter = report.hole_diameter.value;
  const double spacing = report.spacing.value;
  if (report.holes.size() >= 2) {
    const double first = report.holes.front().angle.value;
    const double last = report.holes.back().angle.value;
    const double turned = last - first;
    const double expected = (rows - 1) * 360.0 / rows;
    const double slack = 1.5e-4 + kRelativeSlack * (std::fabs(first) + std::fabs(last));
    if (std::isfinite(turned) && std::fabs(turned - expected) > slack) {
      const double holes = (rows - 1) * 360.0 / turned;
      if (holes > rows && holes < kMostHoles + 0.5)
        return "the report's angles are those of " +
               counted(std::llround(holes), "hole", "holes") + "; " + holds;
      return "the report's angles are not those of " +
             counted(row_count, "hole", "holes") + "; " + holds;
    }
  }
  // The spacing, halved so that no product overflows: R sin(180 / n) - d / 2
  // against s / 2.
  const double pi = 3.14159265358979323846;
  const double slack =
      1.5e-4 +
      kRelativeSlack * (2 * std::fabs(radius) + std::fabs(diameter) + std::fabs(spacing));
  const auto off_by = [&](double holes) {
    const double chord_half = holes == 1 ? 0.0 : radius * std::sin(pi / holes);
    return std::fabs(chord_half - diameter / 2 - spacing / 2);
  };
  if (report.holes.empty()) {
    // Rows only from a count below zero, whose spacing is -2 R sin(180 / k)
    // - d for k = -n: between -d and -2 R - d.
    const double chord = spacing + diameter;
    const double low = std::min(0.0, -2 * radius), high = std::max(0.0, -2 * radius);
    if (std::isfinite(chord) && (chord < low - slack || chord > high + slack))
      return "the report's spacing between hole edges is that of holes it does not "
             "list; " +
             holds;
    return std::nullopt;
  }
  if (!(off_by(rows) * 2 > slack)) return std::nullopt;  // NaN: cannot tell
  // The count whose spacing the report's is, where one is.
  for (int holes = static_cast<int>(rows) + 1; holes <= kMostHoles; ++holes)
    if (off_by(holes) * 2 <= slack)
      return "the report's spacing between hole edges is that of " +
             counted(holes, "hole", "holes") + "; " + holds;
  return "the report's spacing between hole edges is not that of " +
         counted(row_count, "hole", "holes") + "; " + holds;
}

class Reader {
 public:
  Reader(std::string_view text, ReadError& error)
      : text_(text), lines_(text), error_(error) {}

  std::optional<Report> read() {
    Report report;
    // A row for each line after the ten of the head, at most.
    const auto lines =
        static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n'));
    report.holes.reserve(std::min<std::size_t>(lines > 10 ? lines - 10 : 0, kMostHoles));
    if (!exact(kTitle)) return std::nullopt;
    report.line_end = lines_.first_crlf() ? "\r\n" : "\n";
    ReportNumber* const head[] = {&report.radius,   &report.hole_diameter,
                                  &report.spacing,  &report.angular_offset,
                                  &report.x_offset, &report.y_offset};
    static_assert(std::size(head) == std::size(kHeadLines));
    for (std::size_t i = 0; i < std::size(head); ++i)
      if (!labelled(kHeadLines[i].label, kHeadLines[i].after, *head[i]))
        return std::nullopt;
    if (!exact("") || !exact(kColumnHeadings) || !exact("")) return std::nullopt;
    for (;;) {
      const int expected = static_cast<int>(report.holes.size()) + 1;
      const std::optional<std::string_view> line = lines_.next();
      if (!line) {
        if (!lines_.cut_short()) return whole(std::move(report));
        fail("the row of hole " + std::to_string(expected) +
             " or the end of the file, found " + lines_.found_at_end());
        return std::nullopt;
      }
      if (expected > kMostHoles) {
        fail("the end of the file after hole " + std::to_string(kMostHoles) + ", found " +
             quote(*line));
        return std::nullopt;
      }
      if (line->empty()) {
        // Blank lines after the last row, as an editor may leave them; no
        // row after them.
        while (const std::optional<std::string_view> after = lines_.next()) {
          if (!after->empty()) {
            fail("the end of the file after the blank line, found " + quote(*after));
            return std::nullopt;
          }
        }
        if (lines_.cut_short()) {
          fail("the end of the file after the blank line, found " +
               lines_.found_at_end());
          return std::nullopt;
        }
        return whole(std::move(report));
      }
      HoleRow row;
      if (!parse_row(*line, expected, row)) return std::nullopt;
      report.holes.push_back(std::move(row));
    }
  }

 private:
  // The report whose rows have ended, if they are all its figures describe;
  // else the fault, at the line where the next row belongs (after the head's
  // ten lines and the rows).
  std::optional<Report> whole(Report report) {
    std::optional<std::string> short_by = rows_missing(report);
    if (!short_by) return report;
    error_.line = static_cast<int>(report.holes.size()) + 11;
    error_.message = std::move(*short_by);
    return std::nullopt;
  }

  // Records what the current line should have held; always false.
  bool fail(std::string message) {
    // next() has already counted the line at fault, so this must run before another is fetched.
    error_.line = lines_.number();
    error_.message = "expected " + std::move(message);
    return false;
  }

  bool exact(std::string_view wanted) {
    const std::string what = wanted.empty() ? "an empty line" : quote(wanted);
    const std::optional<std::string_view> line = lines_.next();
    if (!line) return fail(what + ", found " + lines_.found_at_end());
    if (*line != wanted) return fail(what + ", found " + quote(*line));
    return true;
  }

  bool labelled(std::string_view label, std::string_view unit, ReportNumber& number) {
    const std::optional<std::string_view> line = lines_.next();
    const std::string what =
        quote(label) + " and a number" + (unit.empty() ? "" : " and " + quote(unit));
    if (!line) return fail(what + ", found " + lines_.found_at_end());
    // The size test keeps label and unit from claiming the same bytes, which would make the length
    // below wrap. For 42 bytes with a label of 31 and " deg", 7 are left: "22.5000".
    if (!line->starts_with(label) || !line->ends_with(unit) ||
        line->size() < label.size() + unit.size())
      return fail(what + ", found " + quote(*line));
    const std::string_view text =
        line->substr(label.size(), line->size() - label.size() - unit.size());
    if (!set(text, number))
      return fail("a number with four decimals after " + quote(label) + ", found " +
                  quote(text));
    return true;
  }

  // Splits at runs of blanks rather than at columns, since wide numbers and five-digit hole
  // numbers push the columns right.
  bool parse_row(std::string_view line, int expected, HoleRow& row) {
    std::string_view fields[4];
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < line.size()) {
      if (line[at] == ' ') {
        ++at;
        continue;
      }
      const std::size_t end = std::min(line.find(' ', at), line.size());
      // A fifth field is only counted, never stored: fields holds four.
      if (count == 4) {
        count = 5;
        break;
      }
      fields[count++] = line.substr(at, end - at);
      at = end;
    }
    if (count != 4) return fail("hole number, angle, X and Y, found " + quote(line));

    const std::string_view number = fields[0];
    int value = 0;
    const auto [end, status] =
        std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars takes a minus sign and stops at the first stray character, so the first digit and
    // the end are checked here: "-1" and "1x" fail.
    if (number.empty() || !is_digit(number.front()) || status != std::errc{} ||
        end != number.data() + number.size())
      return fail("the hole number " + std::to_string(expected) + ", found " +
                  quote(number));
    // Keeps holes[i] as hole i + 1; a missing, repeated or swapped row shows at the first number
    // out of step.
    if (value != expected)
      return fail("the row of hole " + std::to_string(expected) + ", found hole " +
                  std::to_string(value));
    row.number = value;

    static constexpr const char* kNames[] = {"the angle", "X", "Y"};
    ReportNumber* const targets[] = {&row.angle, &row.x, &row.y};
    for (std::size_t i = 0; i < 3; ++i) {
      if (!set(fields[i + 1], *targets[i]))
        return fail(std::string(kNames[i]) + " of hole " + std::to_string(expected) +
                    " as a number with four decimals, found " + quote(fields[i + 1]));
    }
    return true;
  }

  // Leaves `number` as it was on failure. The text is copied, so the report can outlive the text
  // it was read from.
  static bool set(std::string_view text, ReportNumber& number) {
    const std::optional<double> value = parse_report_number(text);
    if (!value) return false;
    number.text.assign(text);
    number.value = *value;
    return true;
  }

  std::string_view text_;
  Lines lines_;
  ReadError& error_;
};

}  // namespace

static_assert(kDecimals == 4, "the messages above say \"four decimals\"");

std::optional<double> parse_report_number(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  const std::size_t digits = at;
  while (at < text.size() && is_digit(text[at])) ++at;
  if (at == digits || at + 1 + kDecimals != text.size() || text[at] != '.')
    return std::nullopt;
  for (std::size_t i = at + 1; i < text.size(); ++i)
    if (!is_digit(text[i])) return std::nullopt;
  double value = 0.0;
  const auto [end, status] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits beyond the range of a double are no number that the report holds.
  if (status != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<Report> read_report(std::string_view text, ReadError& error) {
  if (text.size() > kLongestReport) {
    const std::string_view within = text.substr(0, kLongestReport);
    error.line = 1 + static_cast<int>(std::count(within.begin(), within.end(), '\n'));
    error.message = "expected the end of the file, found more than any report holds (" +
                    std::to_string(kLongestReport) + " bytes)";
    return std::nullopt;
  }
  // A UTF-8 byte-order mark, as Windows editors save text, is no part of it.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return Reader(text, error).read();
}

}  // namespace reports
