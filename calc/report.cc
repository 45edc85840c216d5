#include "calc/report.h"

#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <string_view>
#include <system_error>

#include "calc/report_internal.h"
#include "report/report_format.h"
#include "support/fixed_text.h"

namespace calc {
namespace {

using reports::kCoordinateWidth;
using reports::kDecimals;
using reports::kFieldGap;
using reports::kHoleNumberWidth;

// The longest "%10.4lf" of a double: -DBL_MAX with four decimals ("-inf" and
// "-nan" are shorter).
constexpr int kLongestNumber =
    1 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + kDecimals;
// Room for a line of the head, its text and one such number, many times over.
constexpr int kLineSize = 8 + 3 * (2 + kLongestNumber) + 2;

// A row of the hole table, "%4d  %10.4lf  %10.4lf  %10.4lf\n": each field
// written with to_chars, which gives printf's digits, and padded with blanks
// on the left to its width as printf pads it.
// The room of each field: its longest text.
constexpr std::size_t kHoleNumberRoom = 1 + std::numeric_limits<int>::digits10 + 1;
constexpr std::size_t kCoordinateRoom = kLongestNumber;
static_assert(kHoleNumberRoom >= kHoleNumberWidth && kCoordinateRoom >= kCoordinateWidth);
constexpr std::size_t kRowSize =
    kHoleNumberRoom + 3 * (sizeof kFieldGap - 1 + kCoordinateRoom) + 1;  // and "\n"

// Appends `number` right-aligned in `width`, behind blanks as printf pads it,
// from to_chars within the field's room.
template <typename Number, typename... Format>
void append_field(support::FixedText& row, std::size_t room, std::size_t width,
                  Number number, Format... format) {
  support::FixedText field = row.part(room);
  field.append(std::to_chars(field.end(), field.limit(), number, format...));
  field.align_right(width);
  row.advance(field.size());
}

// The text of `hole`'s row, its line end included, in `row`; its length. Each
// field is given its room and no more, so the row never outgrows kRowSize.
std::size_t row_text(const Hole& hole, char (&row)[kRowSize]) {
  support::FixedText text(row);
  append_field(text, kHoleNumberRoom, kHoleNumberWidth, hole.number);
  for (const double coordinate : {hole.angle, hole.x, hole.y}) {
    text.append(kFieldGap);
    append_field(text, kCoordinateRoom, kCoordinateWidth, coordinate,
                 std::chars_format::fixed, kDecimals);
  }
  text.append('\n');
  return text.size();
}

// Formats lines and sends them on, each "\n" as CR LF, until the sink fails.
class ReportStream {
 public:
  explicit ReportStream(ReportSink& sink) : sink_(sink) {}

  [[gnu::format(printf, 2, 3)]] void print(const char* format, ...) {
    if (error_ != 0) return;
    char line[kLineSize];
    support::FixedText text(line);
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text.end(), text.room(), format, args);
    va_end(args);
    if (length <= 0) return;
    text.advance_printed(length);
    send_crlf(text.view());
  }

  void write(std::string_view text) {
    if (error_ == 0) send_crlf(text);
  }

  int error() const { return error_; }

 private:
  void send_crlf(std::string_view text) {
    while (!text.empty() && error_ == 0) {
      const auto line_end = text.find('\n');
      const auto run = text.substr(0, line_end);
      if (!run.empty()) error_ = sink_.write(run);
      if (line_end == std::string_view::npos || error_ != 0) break;
      error_ = sink_.write("\r\n");
      text.remove_prefix(line_end + 1);
    }
  }

  ReportSink& sink_;
  int error_ = 0;
};

}  // namespace

int StreamSink::write(std::string_view bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size()) return 0;
  return errno != 0 ? errno : EIO;
}

int write_report(std::FILE* file, const BoltCircle& circle, const Layout& layout) {
  StreamSink sink(file);
  return write_report(sink, circle, layout);
}

int write_report(ReportSink& sink, const BoltCircle& circle, const Layout& layout) {
  ReportStream out(sink);
  out.print("%s\n", reports::kTitle);
  const double head[] = {circle.radius,         circle.hole_diameter, layout.spacing,
                         circle.angular_offset, circle.x_offset,      circle.y_offset};
  static_assert(std::size(head) == std::size(reports::kHeadLines));
  for (std::size_t i = 0; i < std::size(head); ++i)
    out.print("%s%.*f%s\n", reports::kHeadLines[i].label, kDecimals, head[i],
              reports::kHeadLines[i].after);
  out.print("\n%s\n\n", reports::kColumnHeadings);
  for (int i = 0; i < circle.holes; ++i) {
    char row[kRowSize];
    out.write({row, row_text(hole(circle, layout, i), row)});
  }
  return out.error();
}

}  // namespace calc
