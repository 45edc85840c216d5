// The whole run: any bytes as standard input to calc::run, on a scripted
// console and a recording PC, in a scratch directory that already holds a
// report of an earlier run.
//
// The answers are read again by vin on a console of their own; against them:
//   - a hole count of 0 ends with status 2 and the earlier report as it was;
//     so may results beyond the range of a double, which need an answer of
//     magnitude DBL_MAX/4 or more;
//   - any other run ends with status 0 and a report that parses as the head,
//     showing the answers to within its four decimals, plus max(0, n) rows
//     numbered from 1, each at its angle and within the circle's reach;
//   - the console shows the title, the same six prompts, the warning when the
//     report's spacing is negative, and the closing message.

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "calc/run.h"
#include "fuzz/fuzz_input.h"
#include "testing/fake_console.h"
#include "testing/fake_pc.h"
#include "valio/valio.h"

namespace {

namespace fs = std::filesystem;
using fuzz::check;

constexpr std::string_view kEarlierReport = "an earlier run's report\r\n";

struct Answers {
  valio::cf_int_t holes = 0;
  double radius = 0, diameter = 0, offset = 0, x = 0, y = 0;
};

// The six answers as vin reads them, and the prompts it shows.
Answers read_answers(std::string_view input, std::string& prompts) {
  test_support::FakeConsole console(input);
  Answers a;
  valio::vin(console, "Number of holes", a.holes, "d", 5.0, "");
  valio::vin(console, "Radius of bolt circle", a.radius, "lf", 1.0, "");
  valio::vin(console, "Diameter of bolt holes", a.diameter, "lf", 0.5, "");
  valio::vin(console, "Angular offset of first hole", a.offset, "lf", 0.0, "deg");
  valio::vin(console, "X offset of bolt circle center", a.x, "lf", 0.0, "");
  valio::vin(console, "Y offset of bolt circle center", a.y, "lf", 0.0, "");
  prompts = console.take_output();
  return a;
}

// Removed at exit. The name is a plain array, which outlives every exit
// handler; a path object registered from its own initialiser would be
// destroyed before the handler ran.
const char* scratch_directory() {
#ifdef _WIN32
  // No mkdtemp: a name of this process's own, made afresh.
  static char name[1024];
  static const bool made = [] {
    std::error_code error;
    const fs::path path = fs::temp_directory_path() /
                          ("boltcircle_run_fuzz." + std::to_string(::_getpid()));
    fs::remove_all(path, error);
    if (path.string().size() >= sizeof name || !fs::create_directory(path, error))
      fuzz::fail("a scratch directory can be made");
    std::snprintf(name, sizeof name, "%s", path.string().c_str());
#else
  static char name[] = "/tmp/boltcircle_run_fuzz.XXXXXX";
  static const bool made = [] {
    if (::mkdtemp(name) == nullptr) fuzz::fail("a scratch directory can be made");
#endif
    std::atexit([] { fs::remove_all(name); });
    return true;
  }();
  return made ? name : nullptr;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A "%.4lf" text: an optional minus, digits, a point and four decimals.
bool four_decimals(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  if (point == 0 || point == std::string_view::npos || text.size() != point + 5)
    return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != point && !(text[i] >= '0' && text[i] <= '9')) return false;
  return true;
}

// Reads the report front to back; every step checks the next line.
class ReportReader {
 public:
  explicit ReportReader(std::string_view report) : rest_(report) {}

  std::string_view line() {
    const std::size_t end = rest_.find("\r\n");
    check(end != std::string_view::npos, "every report line ends in CR LF", rest_);
    const std::string_view taken = rest_.substr(0, end);
    check(taken.find_first_of("\r\n") == std::string_view::npos,
          "no bare CR or LF in a report line", taken);
    rest_.remove_prefix(end + 2);
    return taken;
  }

  void literal(std::string_view expected) {
    check(line() == expected, "the report's fixed lines", expected);
  }

  // "<label><number><tail>", the number under "%.4lf".
  double value(std::string_view label, std::string_view tail = "") {
    const std::string_view text = line();
    check(fuzz::starts_with(text, label) && fuzz::ends_with(text, tail),
          "a head line's label", text);
    const std::string number(
        text.substr(label.size(), text.size() - label.size() - tail.size()));
    check(four_decimals(number), "a head value with four decimals", text);
    return std::strtod(number.c_str(), nullptr);
  }

  bool at_end() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// The value `shown` is what "%.4lf" makes of `value`.
void check_shown(double shown, double value, const char* what) {
  check(std::fabs(shown - value) <= 1e-4 + std::fabs(value) * 1e-15, what);
}

void check_rows(ReportReader& report, const Answers& a) {
  const double step = 360.0 / a.holes;
  for (int i = 0; i < a.holes; ++i) {
    const std::string line(report.line());
    // Room for any field: the longest row is about 960 characters.
    char number[1024], angle[1024], x[1024], y[1024];
    check(line.size() < sizeof angle, "a row fits a line of the report", line);
    check(std::sscanf(line.c_str(), "%1023s %1023s %1023s %1023s", number, angle, x, y) ==
              4,
          "a row of four fields", line);
    char rebuilt[4 * 1024 + 8];
    std::snprintf(rebuilt, sizeof rebuilt, "%4s  %10s  %10s  %10s", number, angle, x, y);
    check(line == rebuilt, "a row laid out as \"%4d  %10.4lf  %10.4lf  %10.4lf\"", line);
    check(std::to_string(i + 1) == number, "rows numbered from 1", line);
    check(four_decimals(angle) && four_decimals(x) && four_decimals(y),
          "row values with four decimals", line);
    const double expected_angle = i * step + a.offset;
    check_shown(std::strtod(angle, nullptr), expected_angle, "a row's angle");
    const double reach = std::fabs(a.radius) * (1 + 1e-12) + 1e-4;
    const double slack = 1e-12 * (std::fabs(a.x) + std::fabs(a.y));
    check(std::fabs(std::strtod(x, nullptr) - a.x) <= reach + slack,
          "a hole's X within the radius of the centre", line);
    check(std::fabs(std::strtod(y, nullptr) - a.y) <= reach + slack,
          "a hole's Y within the radius of the centre", line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const fs::path report_path = fs::path(scratch_directory()) / "KESTRAMO.DAT";
  std::ofstream(report_path, std::ios::binary) << kEarlierReport;

  test_support::FakeConsole console(input);
  test_support::FakePc pc;
  const int status = calc::run(console, pc, report_path.string().c_str());
  const std::string shown = console.take_output();
  const std::string report = read_file(report_path);

  std::string prompts;
  const Answers a = read_answers(input, prompts);
  const std::string dialogue = "KESTRAMOND COMPUTATIONS\n\n" + prompts;
  check(fuzz::starts_with(shown, dialogue), "the title and the six prompts", shown);
  const std::string_view after = std::string_view(shown).substr(dialogue.size());

  const double largest = std::fmax(
      std::fmax(std::fabs(a.radius), std::fabs(a.diameter)),
      std::fmax(std::fabs(a.offset), std::fmax(std::fabs(a.x), std::fabs(a.y))));
  if (a.holes == 0 || status == calc::kNothingToReport) {
    check(status == calc::kNothingToReport, "a hole count of 0: nothing to report");
    check(a.holes == 0 || largest >= DBL_MAX / 4,
          "results beyond range only from an answer near DBL_MAX");
    check(report == kEarlierReport, "the earlier report is left as it was", report);
    check(!after.empty() && fuzz::ends_with(after, " !\n"), "an error line is shown",
          after);
    return 0;
  }
  check(status == calc::kReportWritten, "the report is written");

  ReportReader reader(report);
  reader.literal("Kestramond specification:");
  check_shown(reader.value("Radius of bolt circle = "), a.radius, "radius");
  check_shown(reader.value("Bolt hole diameter = "), a.diameter, "diameter");
  const double spacing = reader.value("Spacing between hole edges = ");
  check_shown(reader.value("Angular offset of first hole = ", " deg"), a.offset,
              "offset");
  check_shown(reader.value("X offset of bolt circle center = "), a.x, "x offset");
  check_shown(reader.value("Y offset of bolt circle center = "), a.y, "y offset");
  reader.literal("");
  reader.literal("HOLE       ANGLE     X-COORD     Y-COORD");
  reader.literal("");
  check_rows(reader, a);
  check(reader.at_end(), "nothing after the last row", report);

  const std::string closing = "\nYour data is on: " + report_path.string() + "\n";
  const std::string warning = "\nWARNING: HOLES WILL OVERLAP !\n";
  if (spacing > 1e-4) check(after == closing, "no warning for a spacing above 0", after);
  if (spacing < -1e-4)
    check(after == warning + closing, "the warning for a spacing below 0", after);
  check(after == closing || after == warning + closing, "the closing message", after);
  return 0;
}
