// boltcircle and boltcircle-plot as built, end to end, and their drawings as
// headless Chromium renders them, read back pixel by pixel.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/e2e_child.h"
#include "calc/scratch_dir.h"
#if PLOT_HAVE_PNG
#include "plot/png_image.h"
#endif
#include "plot/report_reader.h"
#include "plot/svg_drawing.h"
#include "plot/svg_read_back.h"

namespace plot {
namespace {

namespace fs = std::filesystem;

// The README's session and its overlapping example, as typed answers.
constexpr char kSessionAnswers[] = "8\n2.5\n\n22.5\n-1\n\n";
constexpr char kOverlapAnswers[] = "6\n1\n1.5\n\n\n\n";

// Runs `program` with `args` in `dir`: standard output to the file "console"
// there, standard error to "errors".
calc_e2e::ChildOutcome run_in(const fs::path& dir, const char* program,
                              const std::vector<std::string>& args) {
  return calc_e2e::run_program(program, {.dir = dir, .arguments = args});
}

// The calculator's report for `answers`, written in `dir`.
void run_calculator(const fs::path& dir, const char* answers) {
  const calc_e2e::ChildOutcome outcome =
      calc_e2e::run_boltcircle({.dir = dir, .answers = answers});
  ASSERT_TRUE(outcome.exited);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
}

Report read_back(const fs::path& path) {
  ReadError error;
  std::optional<Report> report = read_report(calc_e2e::read_file(path), error);
  EXPECT_TRUE(report) << error.line << ": " << error.message;
  return report.value_or(Report{});
}

TEST(PlotEndToEndTest, AfterTheSessionTheDrawingHoldsEachHoleOfTheReport) {
  calc::ScratchDir dir("boltcircle_plot_e2e");
  run_calculator(dir.path(), kSessionAnswers);
  const calc_e2e::ChildOutcome plotted = run_in(dir.path(), BOLTCIRCLE_PLOT_PATH, {});
  ASSERT_EQ(plotted.status, 0) << plotted.errors;
  EXPECT_EQ(plotted.errors, "");

  const Report report = read_back(dir.path() / "KESTRAMO.DAT");
  ASSERT_EQ(report.holes.size(), 8u);
  const std::string svg = calc_e2e::read_file(dir.path() / "KESTRAMO.SVG");
  for (const HoleRow& row : report.holes) {
    SCOPED_TRACE(row.number);
    const plot_test::Element hole =
        plot_test::element_by_id(svg, "circle", "hole-" + std::to_string(row.number));
    EXPECT_EQ(hole.attributes.at("cx"), row.x.text);
    EXPECT_EQ(hole.attributes.at("cy"), row.y.text);
    EXPECT_EQ(hole.attributes.at("r"), "0.25");
  }
}

TEST(PlotEndToEndTest, ExitStatusesOfTheProgram) {
  calc::ScratchDir dir("boltcircle_plot_e2e");
  calc_e2e::ChildOutcome outcome = run_in(dir.path(), BOLTCIRCLE_PLOT_PATH, {});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors, "boltcircle-plot: KESTRAMO.DAT: No such file or directory\n");
  outcome = run_in(dir.path(), BOLTCIRCLE_PLOT_PATH, {"--unit", "ft"});
  EXPECT_EQ(outcome.status, 2);
  outcome = run_in(dir.path(), BOLTCIRCLE_PLOT_PATH, {"--version"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.console, "boltcircle-plot 1.0.0\n");
  EXPECT_EQ(outcome.errors, "");
}

#if PLOT_HAVE_PNG
using plot_test::colour;
using plot_test::near;

// Headless Chromium, as BOLTCIRCLE_CHROMIUM or the build found it.
std::string chromium() {
  const char* chosen = std::getenv("BOLTCIRCLE_CHROMIUM");
  std::string path = chosen != nullptr && *chosen != '\0' ? chosen : CHROMIUM_PATH;
  if (path.empty() || ::access(path.c_str(), X_OK) != 0) return {};
  return path;
}

constexpr int kWindow = 800;

// Where a browser puts the picture's points: the SVG at the top left, at 96
// pixels to the inch.
struct Placement {
  plot_test::ViewBox view;
  double pixels_per_unit;

  // The pixel of report point (x, y): +Y up in the report, down in the image.
  std::pair<int, int> pixel(double x, double y) const {
    return {static_cast<int>(std::floor((x - view.x) * pixels_per_unit)),
            static_cast<int>(std::floor((-y - view.y) * pixels_per_unit))};
  }
};

Placement placement(const std::string& svg) {
  plot_test::Element root = plot_test::elements(svg, "svg").at(0);
  std::size_t used = 0;
  const std::string& width = root.attributes["width"];
  const double size = plot_test::number(width, &used);
  const std::string unit = width.substr(used);
  const double pixels = unit == "in" ? size * 96 : size * 96 / 25.4;
  const plot_test::ViewBox view = plot_test::view_box(svg);
  return {view, pixels / view.width};
}

class BrowserTest : public testing::Test {
 protected:
  void SetUp() override {
    browser_ = chromium();
    if (browser_.empty())
      GTEST_SKIP() << "Chromium not found: install Debian's chromium, or set "
                      "BOLTCIRCLE_CHROMIUM to its path";
  }

  // Draws the report of `answers` with `args`, renders it and reads it back.
  void render(const char* answers, const std::vector<std::string>& args) {
    run_calculator(dir_.path(), answers);
    const calc_e2e::ChildOutcome plotted =
        run_in(dir_.path(), BOLTCIRCLE_PLOT_PATH, args);
    ASSERT_EQ(plotted.status, 0) << plotted.errors;
    report_ = read_back(dir_.path() / "KESTRAMO.DAT");
    svg_ = calc_e2e::read_file(dir_.path() / "KESTRAMO.SVG");
    const std::string window = std::to_string(kWindow);
    const calc_e2e::ChildOutcome rendered = run_in(
        dir_.path(), "/bin/sh",
        {RENDER_SVG_SCRIPT, browser_, "KESTRAMO.SVG", "KESTRAMO.PNG", window, window});
    ASSERT_EQ(rendered.status, 0) << rendered.errors;
    std::string error;
    std::optional<plot_test::PngImage> image =
        plot_test::read_png((dir_.path() / "KESTRAMO.PNG").string(), error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, kWindow);
    ASSERT_EQ(image->height, kWindow);
    image_ = std::move(*image);
  }

  plot_test::Rgba at(const Placement& place, double x, double y) const {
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
      const plot_test::Rgba centre = at(place, hole.x.value, hole.y.value);
      EXPECT_TRUE(near(centre, colour(fill), 4))
          << "at the centre: " << int{centre.red} << "," << int{centre.green} << ","
          << int{centre.blue};
      for (const char* hole_colour : {kHoleColour, kOverlapColour}) {
        if (fill == std::string(kOverlapColour)) break;  // overlapping holes meet
        const plot_test::Rgba between = at(place, (hole.x.value + next.x.value) / 2,
                                           (hole.y.value + next.y.value) / 2);
        EXPECT_FALSE(near(between, colour(hole_colour), 40))
            << "between it and the next: " << int{between.red} << ","
            << int{between.green} << "," << int{between.blue};
      }
    }
    // The view's top left corner is background.
    EXPECT_TRUE(near(image_.at(1, 1), colour(kBackgroundColour), 0));
  }

  calc::ScratchDir dir_{"boltcircle_plot_browser"};
  std::string browser_;
  Report report_;
  std::string svg_;
  plot_test::PngImage image_;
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

#else
TEST(BrowserTest, RendersTheDrawings) {
  GTEST_SKIP() << "built without libpng (none for this target): the drawings are not "
                  "rendered";
}
#endif  // PLOT_HAVE_PNG

}  // namespace
}  // namespace plot
