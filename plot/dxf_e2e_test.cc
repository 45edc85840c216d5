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
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "plot/dxf_drawing.h"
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

// The number after the first `name` (a header variable, "$PLIMMIN") in `dxf`
// at group `code`, and where its text lies.
struct HeaderNumber {
  std::size_t at = std::string::npos, length = 0;
  double value = 0;
};
HeaderNumber header_number(const std::string& dxf, const std::string& name, int code) {
  HeaderNumber found;
  std::size_t at = dxf.find("\r\n" + name + "\r\n");
  if (at == std::string::npos) return found;
  const std::string group = "\r\n " + std::to_string(code) + "\r\n";
  at = dxf.find(group, at);
  if (at == std::string::npos) return found;
  found.at = at + group.size();
  found.length = dxf.find("\r\n", found.at) - found.at;
  found.value = std::stod(dxf.substr(found.at, found.length));
  return found;
}

// `dxf` with its paper's limits moved out by `by` on every side.
std::string with_wider_paper(std::string dxf, double by) {
  for (const auto& [name, code, sign] :
       {std::tuple{"$PLIMMAX", 20, 1.0}, std::tuple{"$PLIMMAX", 10, 1.0},
        std::tuple{"$PLIMMIN", 20, -1.0}, std::tuple{"$PLIMMIN", 10, -1.0}}) {
    const HeaderNumber number = header_number(dxf, name, code);
    EXPECT_NE(number.at, std::string::npos) << name;
    if (number.at == std::string::npos) return dxf;
    dxf.replace(number.at, number.length, std::to_string(number.value + sign * by));
  }
  return dxf;
}

// The box of every pixel that is not white.
struct InkBox {
  int left, right, top, bottom;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};
InkBox marked_box(const test_support::PngImage& page) {
  InkBox box{page.width, -1, page.height, -1};
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      const test_support::Rgba pixel = page.at(x, y);
      if (std::min({pixel.red, pixel.green, pixel.blue}) > 240) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// The middles of the holes on a printed page: each a ring of the HOLES
// layer's blue, at the mean of its pixels. A ring is one pixel wide and the
// bolt circle's black line crosses it: its pixels are joined across gaps of
// up to kReach pixels.
struct Point {
  double x, y;
};
std::vector<Point> hole_middles(const test_support::PngImage& page) {
  constexpr int kReach = 3;
  const auto blue = [&](int x, int y) {
    const test_support::Rgba p = page.at(x, y);
    return p.blue > 150 && p.red < 110 && p.green < 110;
  };
  const auto index = [&](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) +
           static_cast<std::size_t>(x);
  };
  std::vector<char> seen(index(0, page.height), 0);
  std::vector<Point> middles;
  for (int y0 = 0; y0 < page.height; ++y0) {
    for (int x0 = 0; x0 < page.width; ++x0) {
      if (seen[index(x0, y0)] || !blue(x0, y0)) continue;
      std::vector<std::pair<int, int>> todo = {{x0, y0}};
      seen[index(x0, y0)] = 1;
      double sum_x = 0, sum_y = 0;
      std::size_t count = 0;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        sum_x += x;
        sum_y += y;
        ++count;
        for (int ny = std::max(0, y - kReach);
             ny <= std::min(page.height - 1, y + kReach); ++ny) {
          for (int nx = std::max(0, x - kReach);
               nx <= std::min(page.width - 1, x + kReach); ++nx) {
            char& mark = seen[index(nx, ny)];
            if (mark || !blue(nx, ny)) continue;
            mark = 1;
            todo.emplace_back(nx, ny);
          }
        }
      }
      // Specks of colour in the antialiasing of other lines are no hole.
      if (count > 20)
        middles.push_back(
            {sum_x / static_cast<double>(count), sum_y / static_cast<double>(count)});
    }
  }
  return middles;
}

// The last column of ink on the page: the table's right edge, where it
// stands right of the pattern.
int last_ink_column(const test_support::PngImage& page) {
  for (int x = page.width - 1; x >= 0; --x)
    for (int y = 0; y < page.height; ++y)
      if (ink(page.at(x, y))) return x;
  return -1;
}

class LibreCadTest : public DxfEndToEndTest {
 protected:
  // LibreCAD's print of `drawing` in work() on the paper of its limits,
  // centred, rendered at kDpi.
  std::optional<test_support::PngImage> print(const std::string& drawing) {
    fs::remove_all(work() / "pdf");
    fs::create_directory(work() / "pdf");
    // dxf2pdf exits 0 whether or not it printed: the PDF tells.
    const ChildOutcome printed = run_unchecked(
        "/usr/bin/env",
        {.arguments = {"QT_QPA_PLATFORM=offscreen", "timeout", "120", LIBRECAD_PATH,
                       "dxf2pdf", "-c", "-t", "pdf", drawing}});
    const std::string pdf = "pdf/" + fs::path(drawing).stem().string() + ".pdf";
    EXPECT_TRUE(fs::is_regular_file(work() / pdf))
        << printed.status << ": " << printed.console << printed.errors;
    const ChildOutcome rendered = run_unchecked(
        PDFTOPPM_PATH,
        {.arguments = {"-r", std::to_string(kDpi), "-png", "-singlefile", pdf, "page"}});
    EXPECT_EQ(rendered.status, 0) << rendered.errors;
    std::string error;
    std::optional<test_support::PngImage> page =
        test_support::read_png((work() / "page.png").string(), error);
    EXPECT_TRUE(page) << error;
    return page;
  }
};

// The README's session in inches and a flange in millimetres, each printed
// on the page that it names (and the flange on A3, where its table goes
// below the pattern): the page of that size, everything on it clear of the
// margins and nothing cut off (the same marks as on a page 100 mm larger all
// round), the bolt circle true to 0.5 mm; and the table's texts placed from
// their first points (group 10), as a reader that ignores the alignment
// does, end within a character of where LibreCAD aligns them.
TEST_F(LibreCadTest, EachDrawingPrintsWholeOnThePageItNamesTrueToScale) {
  if (!executable(LIBRECAD_PATH))
    GTEST_SKIP() << "LibreCAD not found: install Debian's librecad";
  if (!executable(PDFTOPPM_PATH))
    GTEST_SKIP() << "pdftoppm not found: install Debian's poppler-utils";
  // Eight holes at 22.5 degrees leave the circle's ends along X and Y free.
  const struct {
    const char* what;
    const char* answers;
    std::vector<std::string> args;
    const char* page_line;
    double page_width_mm, page_height_mm;
    double diameter_mm;
    double unit_mm;
    bool table_beside;
  } kCases[] = {
      {"the session in inches",
       "8\n2.5\n\n22.5\n-1\n\n",
       {"--unit", "in"},
       "Page: A3 landscape",
       420,
       297,
       5 * 25.4,
       25.4,
       true},
      {"a flange in millimetres",
       "8\n90\n18\n22.5\n\n\n",
       {"--unit", "mm"},
       "Page: A2 landscape",
       594,
       420,
       180,
       1,
       true},
      {"the flange on A3",
       "8\n90\n18\n22.5\n\n\n",
       {"--unit", "mm", "--page", "a3"},
       "Page: A3 portrait",
       297,
       420,
       180,
       1,
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"KESTRAMO.DAT", "circle.dxf"});
    draw(c.answers, args);
    const std::string drawing = test_support::read_file(work() / "circle.dxf");
    EXPECT_NE(drawing.find("\r\n" + std::string(c.page_line) + "\r\n"),
              std::string::npos);

    const std::optional<test_support::PngImage> page = print("circle.dxf");
    ASSERT_TRUE(page);
    EXPECT_NEAR(millimetres(page->width), c.page_width_mm, 1.0);
    EXPECT_NEAR(millimetres(page->height), c.page_height_mm, 1.0);
    const InkBox marks = marked_box(*page);
    ASSERT_GE(marks.right, 0) << "nothing printed";
    for (const int clear : {marks.left, page->width - 1 - marks.right, marks.top,
                            page->height - 1 - marks.bottom})
      EXPECT_GE(millimetres(clear), 9.0);

    // Every hole as far from the opposite one as the bolt circle is across.
    const std::vector<Point> holes = hole_middles(*page);
    ASSERT_EQ(holes.size(), 8u);
    Point middle{0, 0};
    for (const Point& hole : holes) {
      double farthest = 0;
      for (const Point& other : holes)
        farthest = std::max(farthest, std::hypot(other.x - hole.x, other.y - hole.y));
      EXPECT_NEAR(millimetres(farthest), c.diameter_mm, 0.5);
      middle.x += hole.x / 8;
      middle.y += hole.y / 8;
    }

    // On a larger page the same marks: nothing was cut off.
    std::ofstream(work() / "wide.dxf", std::ios::binary)
        << with_wider_paper(drawing, 100 / c.unit_mm);
    const std::optional<test_support::PngImage> wide = print("wide.dxf");
    ASSERT_TRUE(wide);
    EXPECT_GT(wide->width, page->width);
    const InkBox wide_marks = marked_box(*wide);
    EXPECT_NEAR(wide_marks.width(), marks.width(), 2);
    EXPECT_NEAR(wide_marks.height(), marks.height(), 2);

    // Right-aligned texts turned left-aligned: LibreCAD starts them at their
    // first point. The table's right edge, from the circle's middle, moves
    // by less than a character of its text.
    if (!c.table_beside) continue;
    std::string left_aligned = drawing;
    const std::string right = "\r\n 72\r\n2\r\n";
    for (std::size_t at = 0; (at = left_aligned.find(right, at)) != std::string::npos;)
      left_aligned.replace(at, right.size(), "\r\n 72\r\n0\r\n");
    std::ofstream(work() / "left.dxf", std::ios::binary) << left_aligned;
    const std::optional<test_support::PngImage> left = print("left.dxf");
    ASSERT_TRUE(left);
    const std::vector<Point> left_holes = hole_middles(*left);
    ASSERT_EQ(left_holes.size(), 8u);
    double left_middle = 0;
    for (const Point& hole : left_holes) left_middle += hole.x / 8;
    const std::size_t heading = drawing.find("\r\n  1\r\nHOLE\r\n");
    ASSERT_NE(heading, std::string::npos);
    const std::string height_group = "\r\n 40\r\n";
    const std::size_t height_at = drawing.rfind(height_group, heading);
    const double text_mm =
        std::stod(drawing.substr(height_at + height_group.size())) * c.unit_mm;
    const double moved =
        (last_ink_column(*left) - left_middle) - (last_ink_column(*page) - middle.x);
    EXPECT_NEAR(millimetres(moved), 0.0, kEstimatedCharacterWidth * text_mm);
  }
}

#else
TEST(LibreCadTest, EachDrawingPrintsWholeOnThePageItNamesTrueToScale) {
  GTEST_SKIP() << "built without libpng (none for this target): the printed pages are "
                  "not read";
}
#endif  // PLOT_HAVE_PNG

}  // namespace
}  // namespace plot
