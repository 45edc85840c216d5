#include "calc/report.h"

#include <cstdarg>
#include <limits>

#include "valio/console.h"

namespace calc {
namespace {

// The longest "%10.4lf" of a finite double: -DBL_MAX with four decimals.
constexpr int kLongestNumber =
    1 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + 4;
// The longest line: a row of a hole number and three such numbers.
constexpr int kLineSize = 8 + 3 * (2 + kLongestNumber) + 2;

class ReportStream {
 public:
  explicit ReportStream(std::FILE* file) : file_(file) {}

  [[gnu::format(printf, 2, 3)]] void print(const char* format, ...) {
    char line[kLineSize];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length > 0)
      ok_ = valio::write_crlf(file_, {line, static_cast<std::size_t>(length)}) && ok_;
  }

  bool ok() const { return ok_; }

 private:
  std::FILE* file_;
  bool ok_ = true;
};

}  // namespace

bool write_report(std::FILE* file, const BoltCircle& circle, const Layout& layout) {
  ReportStream out(file);
  out.print("Kestramond specification:\n");
  out.print("Radius of bolt circle = %.4lf\n", circle.radius);
  out.print("Bolt hole diameter = %.4lf\n", circle.hole_diameter);
  out.print("Spacing between hole edges = %.4lf\n", layout.spacing);
  out.print("Angular offset of first hole = %.4lf deg\n", circle.angular_offset);
  out.print("X offset of bolt circle center = %.4lf\n", circle.x_offset);
  out.print("Y offset of bolt circle center = %.4lf\n\n", circle.y_offset);
  out.print("HOLE       ANGLE     X-COORD     Y-COORD\n\n");
  for (int i = 0; i < circle.holes; ++i) {
    const Hole h = hole(circle, layout, i);
    out.print("%4d  %10.4lf  %10.4lf  %10.4lf\n", h.number, h.angle, h.x, h.y);
  }
  return out.ok();
}

}  // namespace calc
