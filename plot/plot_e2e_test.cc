// boltcircle and boltcircle-plot as built, end to end, and their drawings as
// headless Chromium renders them, read back pixel by pixel.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/e2e_test.h"
#if PLOT_HAVE_PNG
#include "testing/png_image.h"
#endif
#include "plot/svg_drawing.h"
#include "report/report_reader.h"
#include "testing/svg_read_back.h"
#include "testing/test_reports.h"

namespace plot {
namespace {

using reports::HoleRow;
using reports::kLongestReport;
using reports::read_report;
using reports::ReadError;
using reports::Report;

namespace fs = std::filesystem;

// The README's session and its overlapping example, as typed answers.
constexpr char kSessionAnswers[] = "8\n2.5\n\n22.5\n-1\n\n";
constexpr char kOverlapAnswers[] = "6\n1\n1.5\n\n\n\n";

using test_support::ChildOutcome;
using test_support::read_file;

// Both programs in a scratch directory: the calculator's report, and what
// boltcircle-plot makes of it.
class PlotEndToEndTest : public test_support::EndToEndTest {
 protected:
  explicit PlotEndToEndTest(const std::string& prefix = "boltcircle_plot_e2e")
      : EndToEndTest(prefix) {}

  // The calculator's report for `answers`.
  void run_calculator(const char* answers) {
    ASSERT_EQ(run({.answers = answers}).status, 0);
  }

  // boltcircle-plot with `args`, which must exit with `errors` on standard
  // error.
  ChildOutcome run_plot(const std::vector<std::string>& args,
                        const std::string& errors = "") {
    return run_checked(BOLTCIRCLE_PLOT_PATH, {.arguments = args}, errors);
  }

  Report read_back() const {
    ReadError error;
    std::optional<Report> read = read_report(report(), error);
    EXPECT_TRUE(read) << error.line << ": " << error.message;
    return read.value_or(Report{});
  }
};

TEST_F(PlotEndToEndTest, AfterTheSessionTheDrawingHoldsEachHoleOfTheReport) {
  run_calculator(kSessionAnswers);
  ASSERT_EQ(run_plot({}).status, 0);

  const Report report = read_back();
  ASSERT_EQ(report.holes.size(), 8u);
  const std::string svg = read_file(work() / "KESTRAMO.SVG");
  for (const HoleRow& row : report.holes) {
    SCOPED_TRACE(row.number);
    const test_support::Element hole =
        test_support::element_by_id(svg, "circle", "hole-" + std::to_string(row.number));
    EXPECT_EQ(hole.attributes.at("cx"), row.x.text);
    EXPECT_EQ(hole.attributes.at("cy"), row.y.text);
    EXPECT_EQ(hole.attributes.at("r"), "0.25");
  }
  // The table beside the pattern: the report's rows as it prints them.
  std::vector<std::vector<std::string>> rows = test_support::table_rows(svg);
  ASSERT_EQ(rows.size(), report.holes.size() + 1);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"HOLE", "X", "Y"}));
  for (std::size_t i = 0; i < report.holes.size(); ++i) {
    const HoleRow& row = report.holes[i];
    EXPECT_EQ(rows[i + 1], (std::vector<std::string>{std::to_string(row.number),
                                                     row.x.text, row.y.text}));
  }
}

TEST_F(PlotEndToEndTest, ExitStatusesOfTheProgram) {
  EXPECT_EQ(
      run_plot({}, "boltcircle-plot: KESTRAMO.DAT: No such file or directory\n").status,
      1);
  EXPECT_EQ(run_unchecked(BOLTCIRCLE_PLOT_PATH, {.arguments = {"--unit", "ft"}}).status,
            2);
  const ChildOutcome outcome = run_plot({"--version"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.console, "boltcircle-plot 1.0.0\n");
}

TEST_F(PlotEndToEndTest, MessagesShowTheArgumentsWithControlsEscaped) {
  const ChildOutcome option =
      run_unchecked(BOLTCIRCLE_PLOT_PATH, {.arguments = {"-\x1b[2J"}});
  EXPECT_EQ(option.status, 2);
  EXPECT_EQ(option.errors,
            "boltcircle-plot: unknown option -\\x1b[2J; usage: boltcircle-plot [--unit "
            "mm|in [--page NAME]] [--format svg|dxf] [REPORT [DRAWING]]\n");
  // ASCII controls alone: a Windows command line gives other bytes in its
  // own code page.
  const ChildOutcome name =
      run_unchecked(BOLTCIRCLE_PLOT_PATH, {.arguments = {"\x1b[2J\x1b]0;x\a.dat"}});
  EXPECT_EQ(name.status, 1);
  EXPECT_EQ(name.errors.rfind("boltcircle-plot: \\x1b[2J\\x1b]0;x\\x07.dat: ", 0), 0u)
      << name.errors;
}

TEST_F(PlotEndToEndTest, AProductThatStandardOutputDoesNotTakeFailsWithStatus1) {
  run_calculator(kSessionAnswers);
  using test_support::ChildRun;
  const struct {
    const char* what;
    ChildRun::Stdout stdout_as;
    const char* reason;  // nullptr: the host's own words
  } kOutputs[] = {
      {"closed", ChildRun::Stdout::kClosed, "Bad file descriptor"},
      {"full", ChildRun::Stdout::kFull, "No space left on device"},
#ifdef _WIN32
      {"a pipe without a reader", ChildRun::Stdout::kBrokenPipe, nullptr},
#else
      {"a pipe without a reader", ChildRun::Stdout::kBrokenPipe, "Broken pipe"},
#endif
  };
  const std::vector<std::string> kProducts[] = {
      {"--help"}, {"--version"}, {"KESTRAMO.DAT", "-"}, {"--unit", "mm", "-", "-"}};
  for (const std::vector<std::string>& args : kProducts) {
    for (const auto& c : kOutputs) {
      SCOPED_TRACE(args.front() + ", standard output " + c.what);
      if (c.stdout_as == ChildRun::Stdout::kFull && !test_support::have_full_device())
        continue;
      ChildRun setup = {.stdout_as = c.stdout_as, .arguments = args};
      if (args.back() == "-") setup.answers = report();
      const ChildOutcome outcome = run_unchecked(BOLTCIRCLE_PLOT_PATH, setup);
      EXPECT_TRUE(outcome.exited);
      EXPECT_EQ(outcome.status, 1);
      const std::string start = "boltcircle-plot: standard output: ";
      EXPECT_EQ(outcome.errors.substr(0, start.size()), start);
      if (c.reason != nullptr) {
        EXPECT_EQ(outcome.errors, start + c.reason + "\n");
      }
      EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << outcome.errors;
    }
  }
  EXPECT_FALSE(fs::exists(work() / "KESTRAMO.SVG"));
}

// Whether the programs run under AddressSanitizer, whose shadow memory takes
// more address space than any limit a test would set.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

constexpr char kTooLong[] =
    "expected the end of the file, found more than any report holds (31382937 bytes)\n";

TEST_F(PlotEndToEndTest, InputLongerThanAnyReportIsRefusedAtItsLine) {
  // The longest report with one row more, as a file and on standard input.
  const std::string longest = test_support::longest_report_text();
  ASSERT_EQ(longest.size(), kLongestReport);
  const std::string too_long =
      longest + longest.substr(longest.rfind("\r\n", longest.size() - 3) + 2);
  std::ofstream(report_path(), std::ios::binary) << too_long;
  EXPECT_EQ(
      run_plot({}, std::string("boltcircle-plot: KESTRAMO.DAT: line 32778: ") + kTooLong)
          .status,
      1);
  EXPECT_FALSE(fs::exists(work() / "KESTRAMO.SVG"));
  EXPECT_EQ(
      run_checked(BOLTCIRCLE_PLOT_PATH, {.answers = too_long, .arguments = {"-"}},
                  std::string("boltcircle-plot: standard input: line 32778: ") + kTooLong)
          .status,
      1);
}

#ifndef _WIN32
TEST_F(PlotEndToEndTest, AnEndlessInputIsReadNoFurtherThanTheLongestReport) {
  // An input read to its end would exhaust 128 MiB of address space and end
  // in "out of memory"; one read no further than the bound is refused.
  test_support::ChildRun endless = {.arguments = {"/dev/zero", "zero.svg"}};
  if (!kSanitized) endless.address_space_limit = std::uint64_t{128} << 20;
  EXPECT_EQ(run_checked(BOLTCIRCLE_PLOT_PATH, endless,
                        std::string("boltcircle-plot: /dev/zero: line 1: ") + kTooLong)
                .status,
            1);
  EXPECT_FALSE(fs::exists(work() / "zero.svg"));
}

TEST_F(PlotEndToEndTest, RunningOutOfMemoryIsAFailureNotAnAbort) {
  if (kSanitized)
    GTEST_SKIP() << "AddressSanitizer's shadow memory needs more address space";
  // 24 MiB: room for the program, not for the 31 MB of the longest report.
  const ChildOutcome outcome =
      run_checked(BOLTCIRCLE_PLOT_PATH,
                  {.arguments = {"/dev/zero", "zero.svg"},
                   .address_space_limit = std::uint64_t{24} << 20},
                  "boltcircle-plot: out of memory\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_FALSE(fs::exists(work() / "zero.svg"));
}
#endif

#if PLOT_HAVE_PNG
using test_support::colour;
using test_support::near;

// Headless Chromium, as BOLTCIRCLE_CHROMIUM or the build found it.
std::string chromium() {
  const char* chosen = std::getenv("BOLTCIRCLE_CHROMIUM");
  std::string path = chosen != nullptr && *chosen != '\0' ? chosen : CHROMIUM_PATH;
  if (path.empty() || ::access(path.c_str(), X_OK) != 0) return {};
  return path;
}

// As wide as an A4 page at 96 pixels to the inch, and as long, which is
// where a true-size drawing of a small pattern lays its sheet out.
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 1130;

// Where a browser puts the picture's points: the SVG at the top left, at 96
// pixels to the inch.
struct Placement {
  test_support::ViewBox view;
  double pixels_per_unit;

  // The pixel of report point (x, y): +Y up in the report, down in the image.
  std::pair<int, int> pixel(double x, double y) const {
    return {static_cast<int>(std::floor((x - view.x) * pixels_per_unit)),
            static_cast<int>(std::floor((-y - view.y) * pixels_per_unit))};
  }
};

Placement placement(const std::string& svg) {
  test_support::Element root = test_support::elements(svg, "svg").at(0);
  std::size_t used = 0;
  const std::string& width = root.attributes["width"];
  const double size = test_support::number(width, &used);
  const std::string unit = width.substr(used);
  const double pixels = unit == "in" ? size * 96 : size * 96 / 25.4;
  const test_support::ViewBox view = test_support::view_box(svg);
  return {view, pixels / view.width};
}

class BrowserTest : public PlotEndToEndTest {
 protected:
  BrowserTest() : PlotEndToEndTest("boltcircle_plot_browser") {}

  void SetUp() override {
    browser_ = chromium();
    if (browser_.empty())
      GTEST_SKIP() << "Chromium not found: install Debian's chromium, or set "
                      "BOLTCIRCLE_CHROMIUM to its path";
  }

  // Draws the report of `answers` with `args`, renders it and reads it back.
  void render(const char* answers, const std::vector<std::string>& args) {
    run_calculator(answers);
    ASSERT_EQ(run_plot(args).status, 0);
    report_ = read_back();
    svg_ = read_file(work() / "KESTRAMO.SVG");
    const ChildOutcome rendered = run_unchecked(
        "/bin/sh",
        {.arguments = {RENDER_SVG_SCRIPT, browser_, "KESTRAMO.SVG", "KESTRAMO.PNG",
                       std::to_string(kWindowWidth), std::to_string(kWindowHeight)}});
    ASSERT_EQ(rendered.status, 0) << rendered.errors;
    std::string error;
    std::optional<test_support::PngImage> image =
        test_support::read_png((work() / "KESTRAMO.PNG").string(), error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, kWindowWidth);
    ASSERT_EQ(image->height, kWindowHeight);
    image_ = std::move(*image);
  }

  test_support::Rgba at(const Placement& place, double x, double y) const {
    const auto [column, row] = place.pixel(x, y);
    EXPECT_TRUE(column >= 0 && column < image_.width && row >= 0 && row < image_.height)
        << "(" << x << ", " << y << ") is pixel " << column << ", " << row;
    return image_.at(std::clamp(column, 0, image_.width - 1),
                     std::clamp(row, 0, image_.height - 1));
  }

  // Each hole's centre in `fill`; between neighbouring holes no hole colour.
  void expect_holes_in(const char* fill, double pixels_per_unit = 0) {
    Placement place = placement(svg_);
    if (pixels_per_unit > 0) {
      EXPECT_NEAR(place.pixels_per_unit, pixels_per_unit, 1e-9);
      place.pixels_per_unit = pixels_per_unit;
    }
    ASSERT_FALSE(report_.holes.empty());
    for (std::size_t i = 0; i < report_.holes.size(); ++i) {
      const HoleRow& hole = report_.holes[i];
      const HoleRow& next = report_.holes[(i + 1) % report_.holes.size()];
      SCOPED_TRACE(testing::Message() << "hole " << hole.number);
      const test_support::Rgba centre = at(place, hole.x.value, hole.y.value);
      EXPECT_TRUE(near(centre, colour(fill), 4))
          << "at the centre: " << int{centre.red} << "," << int{centre.green} << ","
          << int{centre.blue};
      for (const char* hole_colour : {kHoleColour, kOverlapColour}) {
        if (fill == std::string(kOverlapColour)) break;  // overlapping holes meet
        const test_support::Rgba between = at(place, (hole.x.value + next.x.value) / 2,
                                              (hole.y.value + next.y.value) / 2);
        EXPECT_FALSE(near(between, colour(hole_colour), 40))
            << "between it and the next: " << int{between.red} << ","
            << int{between.green} << "," << int{between.blue};
      }
    }
    // The view's top left corner is background.
    EXPECT_TRUE(near(image_.at(1, 1), colour(kBackgroundColour), 0));
  }

  std::string browser_;
  Report report_;
  std::string svg_;
  test_support::PngImage image_;
};

TEST_F(BrowserTest, TheSessionShowsItsEightHolesOnTheirCircle) {
  render(kSessionAnswers, {});
  ASSERT_EQ(report_.holes.size(), 8u);
  expect_holes_in(kHoleColour);
  // The circle's centre (-1, 0) is no hole, and nothing shows the warning colour.
  const Placement place = placement(svg_);
  EXPECT_FALSE(near(at(place, -1.0, 0.3), colour(kHoleColour), 40));
  for (int y = 0; y < image_.height; ++y)
    for (int x = 0; x < image_.width; ++x)
      ASSERT_FALSE(near(image_.at(x, y), colour(kOverlapColour), 8)) << x << "," << y;
}

TEST_F(BrowserTest, OverlappingHolesShowTheWarningColour) {
  render(kOverlapAnswers, {});
  ASSERT_EQ(report_.holes.size(), 6u);
  expect_holes_in(kOverlapColour);
  // The warning in the caption, under the circle, in the same colour: the
  // caption's bottom line holds pixels of it.
  const Placement place = placement(svg_);
  const auto [left, bottom] =
      place.pixel(place.view.x, -(place.view.y + place.view.height));
  int warning_pixels = 0;
  for (int y = std::max(0, bottom - 40); y < std::min(bottom, image_.height); ++y)
    for (int x = std::max(0, left); x < image_.width; ++x)
      if (near(image_.at(x, y), colour(kOverlapColour), 8)) ++warning_pixels;
  EXPECT_GT(warning_pixels, 50);
}

TEST_F(BrowserTest, TrueSizeInMillimetresAndInches) {
  // 1 mm is 96 / 25.4 pixels: holes of 8 mm on a circle of radius 40 mm.
  render("6\n40\n8\n15\n\n\n", {"--unit", "mm"});
  expect_holes_in(kHoleColour, 96 / 25.4);
  // 1 inch is 96 pixels.
  render("5\n1.5\n0.4\n\n0.5\n-0.25\n", {"--unit", "in"});
  expect_holes_in(kHoleColour, 96.0);
}

TEST_F(BrowserTest, TheScaleBarIsAsLongAsItsLabelSays) {
  const struct {
    const char* answers;
    const char* unit;
    double pixels_per_unit;
  } kCases[] = {
      {"6\n40\n8\n15\n\n\n", "mm", 96 / 25.4},
      {"5\n1.5\n0.4\n\n0.5\n-0.25\n", "in", 96.0},
      {"12\n30\n3\n\n-20\n30\n", "mm", 96 / 25.4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.answers);
    render(c.answers, {"--unit", c.unit});
    // The label alone says the length: "20 mm".
    const std::string label =
        test_support::element_by_id(svg_, "text", "scale-length").text;
    std::size_t used = 0;
    const double length = test_support::number(label, &used);
    ASSERT_GT(length, 0) << label;
    EXPECT_EQ(label.substr(used), std::string(" ") + c.unit);
    // The row with the most pixels of the bar's colour, and the span of them.
    int best_row = -1, best_count = 0, first = 0, last = 0;
    for (int y = 0; y < image_.height; ++y) {
      int count = 0, row_first = -1, row_last = -1;
      for (int x = 0; x < image_.width; ++x) {
        if (!near(image_.at(x, y), colour(kScaleBarColour), 24)) continue;
        ++count;
        if (row_first < 0) row_first = x;
        row_last = x;
      }
      if (count > best_count) {
        best_row = y;
        best_count = count;
        first = row_first;
        last = row_last;
      }
    }
    ASSERT_GE(best_row, 0) << "no pixel of the scale bar";
    EXPECT_EQ(best_count, last - first + 1) << "the bar is one run";
    EXPECT_NEAR(last - first + 1, length * c.pixels_per_unit, 1.5) << label;
  }
  // Without a unit no bar is drawn.
  render(kSessionAnswers, {});
  for (int y = 0; y < image_.height; ++y)
    for (int x = 0; x < image_.width; ++x)
      ASSERT_FALSE(near(image_.at(x, y), colour(kScaleBarColour), 24)) << x << "," << y;
}

#else
TEST(BrowserTest, RendersTheDrawings) {
  GTEST_SKIP() << "built without libpng (none for this target): the drawings are not "
                  "rendered";
}
#endif  // PLOT_HAVE_PNG

}  // namespace
}  // namespace plot
