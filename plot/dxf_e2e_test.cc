// boltcircle-plot's DXF drawings of the built calculator's reports, as two
// independent readers take them: ezdxf (through check_dxf.py) reads each and
// finds every hole of the report in it, and LibreCAD prints drawings in
// millimetres and in inches true to scale, measured on the printed page
// rendered by pdftoppm. Each check is skipped, with the reason, where its
// tool is missing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/e2e_test.h"
#if PLOT_HAVE_PNG
#include "testing/png_image.h"
#endif

namespace plot {
namespace {

namespace fs = std::filesystem;

using test_support::ChildOutcome;

constexpr char kPython[] = "/usr/bin/python3";

bool executable(const std::string& path) {
  return !path.empty() && ::access(path.c_str(), X_OK) == 0;
}

class DxfEndToEndTest : public test_support::EndToEndTest {
 protected:
  DxfEndToEndTest() : EndToEndTest("boltcircle_dxf_e2e") {}

  // The calculator's report for `answers`, drawn by boltcircle-plot with
  // `args`.
  void draw(const char* answers, const std::vector<std::string>& args) {
    ASSERT_EQ(run({.answers = answers}).status, 0);
    const ChildOutcome plot = run_checked(BOLTCIRCLE_PLOT_PATH, {.arguments = args});
    ASSERT_EQ(plot.status, 0) << plot.errors;
  }

  // check_dxf.py on `drawing` against the report in work().
  ChildOutcome check(const std::string& drawing, int insunits) const {
    return run_unchecked(kPython,
                         {.arguments = {CHECK_DXF_SCRIPT, drawing, calc::kReportName,
                                        std::to_string(insunits)}});
  }
};

TEST_F(DxfEndToEndTest, EzdxfReadsEachDrawingWithEveryHoleOfTheReport) {
  if (!executable(kPython) ||
      run_unchecked(kPython, {.arguments = {"-c", "import ezdxf"}}).status != 0)
    GTEST_SKIP() << "ezdxf not found by /usr/bin/python3: install Debian's python3-ezdxf";
  const struct {
    const char* what;
    const char* answers;
    std::vector<std::string> args;
    const char* drawing;
    int insunits;
    int holes;
  } kCases[] = {
      {"the session, without a unit",
       "8\n2.5\n\n22.5\n-1\n\n",
       {"--format", "dxf"},
       "KESTRAMO.DXF",
       0,
       8},
      {"millimetres",
       "6\n40\n8\n15\n\n\n",
       {"--unit", "mm", "KESTRAMO.DAT", "flange.dxf"},
       "flange.dxf",
       4,
       6},
      {"inches",
       "5\n1.5\n0.4\n\n0.5\n-0.25\n",
       {"--unit", "in", "--format", "dxf"},
       "KESTRAMO.DXF",
       1,
       5},
      {"one hole", "1\n\n\n\n\n\n", {"KESTRAMO.DAT", "one.DXF"}, "one.DXF", 0, 1},
      {"negative offsets",
       "5\n10\n1\n-40\n-3\n-2\n",
       {"--unit=mm", "KESTRAMO.DAT", "negative.dxf"},
       "negative.dxf",
       4,
       5},
      {"overlapping holes",
       "6\n1\n1.5\n\n\n\n",
       {"--format=dxf", "--unit", "in"},
       "KESTRAMO.DXF",
       1,
       6},
      {"holes of diameter 0",
       "4\n1\n0\n\n\n\n",
       {"KESTRAMO.DAT", "points.dxf"},
       "points.dxf",
       0,
       4},
      {"the most holes with a table, negative coordinates",
       "100\n-120\n2\n\n-500\n300\n",
       {"--unit", "mm", "KESTRAMO.DAT", "most.dxf"},
       "most.dxf",
       4,
       100},
      {"one hole more: the report holds the table",
       "101\n-120\n2\n\n-500\n300\n",
       {"KESTRAMO.DAT", "more.dxf"},
       "more.dxf",
       0,
       101},
      {"32767 holes",
       "32767\n5000\n\n\n\n\n",
       {"--unit", "mm", "KESTRAMO.DAT", "many.dxf"},
       "many.dxf",
       4,
       32767},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    draw(c.answers, c.args);
    const ChildOutcome checked = check(c.drawing, c.insunits);
    EXPECT_EQ(checked.status, 0) << checked.errors;
    EXPECT_EQ(checked.console, std::string(c.drawing) + ": " + std::to_string(c.holes) +
                                   " holes as in KESTRAMO.DAT\n");
  }

  // The check finds a drawing that is not the report's, or not in its unit.
  draw("8\n2.5\n\n22.5\n-1\n\n", {"KESTRAMO.DAT", "session.dxf"});
  ASSERT_EQ(run({.answers = "8\n2.5\n\n22.5\n-1.0001\n\n"}).status, 0);
  ChildOutcome other = check("session.dxf", 0);
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.errors.find("session.dxf: hole 1: CIRCLE at ('1.3097', '0.9567'), not"),
            std::string::npos)
      << other.errors;
  ASSERT_EQ(run({.answers = "8\n2.5\n\n22.5\n-1\n\n"}).status, 0);
  other = check("session.dxf", 4);
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.errors,
            "session.dxf: $INSUNITS 0, not 4\n"
            "session.dxf: the scale's words ['NOT TO SCALE'] for $INSUNITS 4\n");
  // It finds a cell of the table that is not the report's text, where every
  // hole is in place: the first text that holds hole 1's X.
  std::string drawing = test_support::read_file(work() / "session.dxf");
  const std::size_t cell = drawing.find("\r\n  1\r\n1.3097\r\n");
  ASSERT_NE(cell, std::string::npos);
  drawing.replace(cell, 16, "\r\n  1\r\n1.3098\r\n");
  std::ofstream(work() / "session.dxf", std::ios::binary) << drawing;
  other = check("session.dxf", 0);
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.errors.find("session.dxf: the table [('1', '1.3098', '0.9567')"),
            std::string::npos)
      << other.errors;
}

#if PLOT_HAVE_PNG
// The resolution of the rendered page, in pixels to the inch.
constexpr int kDpi = 200;

double millimetres(double pixels) {
  return pixels * 25.4 / kDpi;
}

// Black or grey: the LAYOUT layer's ink, and not the HOLES' blue.
bool ink(test_support::Rgba pixel) {
  return std::max({pixel.red, pixel.green, pixel.blue}) < 160;
}

// The distance between the middles of the first and the last run of ink
// along a line of `length` pixels, `at(i)` the i-th; -1 without ink.
template <typename At>
double across(int length, At at) {
  int first = 0;
  while (first < length && !ink(at(first))) ++first;
  if (first == length) return -1;
  int first_end = first;
  while (first_end + 1 < length && ink(at(first_end + 1))) ++first_end;
  int last = length - 1;
  while (!ink(at(last))) --last;
  int last_start = last;
  while (last_start > 0 && ink(at(last_start - 1))) --last_start;
  return (last + last_start) / 2.0 - (first + first_end) / 2.0;
}

TEST_F(DxfEndToEndTest, LibreCadPrintsMillimetresAndInchesTrueToScale) {
  const std::string librecad = LIBRECAD_PATH;
  const std::string pdftoppm = PDFTOPPM_PATH;
  if (!executable(librecad))
    GTEST_SKIP() << "LibreCAD not found: install Debian's librecad";
  if (!executable(pdftoppm))
    GTEST_SKIP() << "pdftoppm not found: install Debian's poppler-utils";
  // Four holes at 45 degrees leave the circle's ends along X and Y free, and
  // everything else in black lies inside the circle's square, but for the
  // table and the words on the scale beyond a gap to its right; the axes are
  // in a colour, not ink.
  const struct {
    const char* unit;
    const char* answers;
    double diameter_mm;
    double page_width_mm;  // A4 or Letter, from the drawing's paper limits
  } kCases[] = {
      {"mm", "4\n40\n8\n45\n\n\n", 80.0, 210.0},
      {"in", "4\n1.5\n0.25\n45\n\n\n", 3 * 25.4, 8.5 * 25.4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.unit);
    draw(c.answers, {"--unit", c.unit, "KESTRAMO.DAT", "circle.dxf"});
    fs::remove_all(work() / "pdf");
    fs::create_directory(work() / "pdf");
    // dxf2pdf exits 0 whether or not it printed: the PDF tells.
    const ChildOutcome printed = run_unchecked(
        "/usr/bin/env",
        {.arguments = {"QT_QPA_PLATFORM=offscreen", "timeout", "120", librecad, "dxf2pdf",
                       "-c", "-t", "pdf", "circle.dxf"}});
    ASSERT_TRUE(fs::is_regular_file(work() / "pdf" / "circle.pdf"))
        << printed.status << ": " << printed.console << printed.errors;
    const ChildOutcome rendered =
        run_unchecked(pdftoppm, {.arguments = {"-r", std::to_string(kDpi), "-png",
                                               "-singlefile", "pdf/circle.pdf", "page"}});
    ASSERT_EQ(rendered.status, 0) << rendered.errors;
    std::string error;
    const std::optional<test_support::PngImage> page =
        test_support::read_png((work() / "page.png").string(), error);
    ASSERT_TRUE(page) << error;
    EXPECT_NEAR(millimetres(page->width), c.page_width_mm, 1.0);

    // The circle's columns: the first run of columns with ink, up to the gap
    // before the table. Then the ink's box in them, and the diameter along its
    // middle row and column.
    const auto column_has_ink = [&](int x) {
      for (int y = 0; y < page->height; ++y)
        if (ink(page->at(x, y))) return true;
      return false;
    };
    int left = 0;
    while (left < page->width && !column_has_ink(left)) ++left;
    ASSERT_LT(left, page->width) << "no ink on the page";
    int right = left;
    while (right + 1 < page->width && column_has_ink(right + 1)) ++right;
    int top = page->height, bottom = -1;
    for (int y = 0; y < page->height; ++y) {
      for (int x = left; x <= right; ++x) {
        if (!ink(page->at(x, y))) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    const int row = (top + bottom) / 2;
    const int column = (left + right) / 2;
    const double along_x =
        millimetres(across(right + 1, [&](int x) { return page->at(x, row); }));
    const double along_y =
        millimetres(across(page->height, [&](int y) { return page->at(column, y); }));
    EXPECT_NEAR(along_x, c.diameter_mm, 0.5);
    EXPECT_NEAR(along_y, c.diameter_mm, 0.5);
  }
}
#else
TEST(DxfEndToEndTest, LibreCadPrintsMillimetresAndInchesTrueToScale) {
  GTEST_SKIP() << "built without libpng (none for this target): the printed pages are "
                  "not read";
}
#endif  // PLOT_HAVE_PNG

}  // namespace
}  // namespace plot
