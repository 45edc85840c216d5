#include "plot/svg_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "plot/paper.h"
#include "plot/shop_notes.h"
#include "testing/pinned_drawings.h"
#include "testing/svg_read_back.h"
#include "testing/test_reports.h"

namespace plot {
namespace {

using reports::HoleRow;
using reports::read_report;
using reports::ReadError;
using reports::Report;

using test_support::Element;
using test_support::elements;
using test_support::number;
using test_support::report_text;

Report read(const calc::BoltCircle& circle) {
  ReadError error;
  std::optional<Report> report = read_report(report_text(circle), error);
  EXPECT_TRUE(report) << error.line << ": " << error.message;
  return report.value_or(Report{});
}

std::string draw(const Report& report, Scale scale = Scale::kPage) {
  Drawing svg = draw_svg(report, {scale});
  EXPECT_TRUE(svg);
  return svg.text;
}

// What the holes and the view must show of any report: each hole's circle at
// the report's digits, +Y up, inside the view with its number.
void expect_true_to_the_report(const Report& report, const std::string& svg) {
  const std::size_t drawing = svg.find("<g id=\"drawing\" transform=\"scale(1,-1)\"");
  const std::size_t holes = svg.find("<g id=\"holes\"");
  const std::size_t holes_end = svg.find("</g>", holes);
  const std::size_t drawing_end = svg.find("<g id=\"numbers\"");
  ASSERT_NE(drawing, std::string::npos);
  ASSERT_NE(holes, std::string::npos);
  ASSERT_LT(drawing, holes);
  ASSERT_LT(holes_end, drawing_end);

  const test_support::ViewBox view = test_support::view_box(svg);
  const std::vector<Element> circles = elements(svg, "circle");
  std::size_t hole_circles = 0;
  for (const Element& circle : circles) {
    if (circle.position < holes || circle.position > holes_end) continue;
    ASSERT_LT(hole_circles, report.holes.size());
    const HoleRow& row = report.holes[hole_circles++];
    std::map<std::string, std::string> attributes = circle.attributes;
    EXPECT_EQ(attributes["id"], "hole-" + std::to_string(row.number));
    EXPECT_EQ(attributes["cx"], row.x.text);
    EXPECT_EQ(attributes["cy"], row.y.text);
    const double radius = number(attributes["r"]);
    EXPECT_EQ(2 * radius, std::fabs(report.hole_diameter.value)) << attributes["r"];
    // Inside the view, whose Y runs down.
    EXPECT_GE(row.x.value - radius, view.x);
    EXPECT_LE(row.x.value + radius, view.x + view.width);
    EXPECT_GE(-row.y.value - radius, view.y);
    EXPECT_LE(-row.y.value + radius, view.y + view.height);
  }
  EXPECT_EQ(hole_circles, report.holes.size());

  const Element bolt_circle = test_support::element_by_id(svg, "circle", "bolt-circle");
  EXPECT_EQ(number(bolt_circle.attributes.at("r")), std::fabs(report.radius.value));
  EXPECT_NE(bolt_circle.attributes.count("stroke-dasharray"), 0u);
  const Element centre = test_support::element_by_id(svg, "g", "centre");
  EXPECT_EQ(centre.attributes.at("transform"),
            "translate(" + report.x_offset.text + " " + report.y_offset.text + ")");
  const double radius = std::fabs(report.radius.value);
  EXPECT_GE(report.x_offset.value - radius, view.x);
  EXPECT_LE(report.x_offset.value + radius, view.x + view.width);
  EXPECT_GE(-report.y_offset.value - radius, view.y);
  EXPECT_LE(-report.y_offset.value + radius, view.y + view.height);

  // One number for each hole, placed from the hole's own digits.
  const std::vector<Element> texts = elements(svg, "text");
  std::size_t numbers = 0;
  for (const Element& text : texts) {
    if (text.position < drawing_end) continue;
    if (numbers == report.holes.size()) break;
    const HoleRow& row = report.holes[numbers++];
    EXPECT_EQ(text.text, std::to_string(row.number));
    std::string place = "translate(" + row.x.text + " ";
    if (row.y.text.starts_with('-')) {
      place += row.y.text.substr(1);
    } else {
      place.append("-").append(row.y.text);
    }
    place += ") rotate(";
    EXPECT_TRUE(text.attributes.at("transform").starts_with(place))
        << text.attributes.at("transform");
  }
  EXPECT_EQ(numbers, report.holes.size());
}

TEST(SvgDrawingTest, EachHoleAtItsReportRowWithHalfTheDiameter) {
  const struct {
    const char* what;
    calc::BoltCircle circle;
  } kCases[] = {
      {"the README's session", test_support::kSession},
      {"the defaults", {}},
      {"four holes, -0.0000 among the coordinates", {.holes = 4}},
      {"one hole", {.holes = 1, .angular_offset = -30.0}},
      {"far from the origin", {.holes = 6, .x_offset = 1e6, .y_offset = -2.5e5}},
      {"a negative radius", {.holes = 5, .radius = -3.0, .hole_diameter = 0.2}},
      {"a negative diameter", {.holes = 3, .hole_diameter = -0.4}},
      {"holes of diameter 0", {.holes = 7, .hole_diameter = 0.0}},
      {"radius 0: every hole at the centre", {.holes = 3, .radius = 0.0}},
      {"a hole diameter of odd digits", {.holes = 5, .hole_diameter = 0.3333}},
      {"large offset, angles beyond 360",
       {.holes = 4, .hole_diameter = 0.1, .angular_offset = 350.0}},
      {"tiny", {.holes = 5, .radius = 0.001, .hole_diameter = 0.0002}},
      {"holes much larger than the circle",
       {.holes = 3, .radius = 0.1, .hole_diameter = 9}},
      {"a hole count of 32767", {.holes = 32767, .radius = 5000.0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Report report = read(c.circle);
    for (Scale scale : {Scale::kPage, Scale::kMillimetre, Scale::kInch}) {
      const std::string svg = draw(report, scale);
      expect_true_to_the_report(report, svg);
    }
  }
}

TEST(SvgDrawingTest, OverlappingHolesInTheWarningColour) {
  const struct {
    calc::BoltCircle circle;
    bool overlap;
  } kCases[] = {
      {{.holes = 6, .radius = 1.0, .hole_diameter = 1.5}, true},
      {{.holes = 6, .radius = 1.0, .hole_diameter = 1.0}, false},  // they touch
      {{.holes = 1}, true},
      {{.holes = 1, .hole_diameter = 0.0}, true},  // spacing -0.0000
      {{.holes = 8, .radius = 2.5}, false},
      {{.holes = -4}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.circle.holes << " holes, diameter " << c.circle.hole_diameter);
    const std::string svg = draw(read(c.circle));
    const Element holes = test_support::element_by_id(svg, "g", "holes");
    EXPECT_EQ(holes.attributes.at("fill"), c.overlap ? kOverlapColour : kHoleColour);
    const Element warning = test_support::element_by_id(svg, "text", "overlap");
    EXPECT_EQ(warning.text, c.overlap ? "HOLES WILL OVERLAP" : "");
    if (c.overlap) {
      EXPECT_EQ(warning.attributes.at("fill"), kOverlapColour);
    }
  }
}

TEST(SvgDrawingTest, CaptionHoldsTheHeadsValues) {
  const Report report = read(test_support::kSession);
  const std::string svg = draw(report);
  std::vector<std::string> lines;
  for (const Element& text : elements(svg, "text"))
    if (text.position > svg.find("<g id=\"caption\"") &&
        text.position < svg.find("<g id=\"hole-table\""))
      lines.push_back(text.text);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Radius of bolt circle = 2.5000",
                       "Bolt hole diameter = 0.5000",
                       "Spacing between hole edges = 1.4134",
                       "Angular offset of first hole = 22.5000 deg",
                       "Center of bolt circle = (-1.0000, 0.0000)",
                       "8 holes",
                       "NOT TO SCALE",
                   }));
  EXPECT_EQ(test_support::element_by_id(svg, "text", "offset-angle").text,
            "22.5000\xC2\xB0");
  EXPECT_NE(svg.find("<title>Bolt circle: 8 holes</title>"), std::string::npos);
}

TEST(SvgDrawingTest, HoleOneMarkedWithTheWayOfNumbering) {
  const Report report = read(test_support::kSession);
  const std::string svg = draw(report);
  const Element first = test_support::element_by_id(svg, "g", "first-hole");
  EXPECT_EQ(first.attributes.at("transform"),
            "translate(-1.0000 0.0000) rotate(22.5000) translate(2.5000 0)");
  // Turned to hole 1, the arrow runs along +Y: towards hole 2, at a larger angle.
  const Element arrow = test_support::element_by_id(svg, "path", "numbering");
  const std::string& path = arrow.attributes.at("d");
  ASSERT_TRUE(path.starts_with("M 0 ")) << path;
  std::size_t used = 0;
  const double start = number(std::string_view(path).substr(4), &used);
  const double end = number(std::string_view(path).substr(4 + used + 3));
  EXPECT_GT(start, 0.25);
  EXPECT_GT(end, start);

  // With a negative radius hole 1 lies opposite its angle, and the arrow turns.
  const std::string flipped = draw(read({.holes = 8, .radius = -2.5}));
  const std::string flipped_path =
      test_support::element_by_id(flipped, "path", "numbering").attributes.at("d");
  EXPECT_TRUE(flipped_path.starts_with("M 0 -")) << flipped_path;
}

TEST(SvgDrawingTest, NoRowsDrawTheCircleAlone) {
  const Report report = read({.holes = -4, .radius = 2.0});
  ASSERT_TRUE(report.holes.empty());
  const std::string svg = draw(report);
  EXPECT_EQ(test_support::element_by_id(svg, "circle", "bolt-circle").attributes.at("r"),
            "2.0000");
  EXPECT_EQ(test_support::element_by_id(svg, "g", "first-hole").attributes.size(), 0u);
  EXPECT_EQ(svg.find("id=\"hole-"), std::string::npos);
  EXPECT_NE(svg.find(">No holes</text>"), std::string::npos);
  expect_true_to_the_report(report, svg);
}

TEST(SvgDrawingTest, TrueSizeMakesOneReportUnitOneMillimetreOrInch) {
  const Report report = read(test_support::kSession);
  // The session's sheet is 11 by 11: on A4 in millimetres, on A3 in inches;
  // the picture is as large as the page, in the report's units.
  for (const auto& [scale, unit, page, page_width, page_height] :
       {std::tuple{Scale::kMillimetre, "mm", "Page: A4 portrait", 210.0, 297.0},
        std::tuple{Scale::kInch, "in", "Page: A3 portrait", 297 / 25.4, 420 / 25.4}}) {
    SCOPED_TRACE(unit);
    const std::string svg = draw(report, scale);
    Element root = elements(svg, "svg").at(0);
    const test_support::ViewBox true_size = test_support::view_box(svg);
    EXPECT_EQ(test_support::element_by_id(svg, "text", "page").text, page);
    EXPECT_NEAR(true_size.width, page_width, 1e-8);
    EXPECT_NEAR(true_size.height, page_height, 1e-8);
    // Every hole well inside the page's margins.
    const double margin = in_report_units(scale, kPaperMarginMm);
    for (const HoleRow& hole : report.holes) {
      EXPECT_GT(hole.x.value - 0.25, true_size.x + margin);
      EXPECT_LT(hole.x.value + 0.25, true_size.x + true_size.width - margin);
      EXPECT_GT(-hole.y.value - 0.25, true_size.y + margin);
      EXPECT_LT(-hole.y.value + 0.25, true_size.y + true_size.height - margin);
    }
    std::size_t used = 0;
    EXPECT_EQ(number(root.attributes["width"], &used), true_size.width);
    EXPECT_EQ(root.attributes["width"].substr(used), unit);
    EXPECT_EQ(number(root.attributes["height"], &used), true_size.height);
    EXPECT_EQ(root.attributes["height"].substr(used), unit);
  }
  // At page size the larger side is 180 mm, the other in proportion.
  const std::string svg = draw(report);
  const test_support::ViewBox view = test_support::view_box(svg);
  Element root = elements(svg, "svg").at(0);
  const double width = number(root.attributes["width"]);
  const double height = number(root.attributes["height"]);
  EXPECT_TRUE(root.attributes["width"].ends_with("mm"));
  EXPECT_DOUBLE_EQ(std::max(width, height), kPageSizeMm);
  EXPECT_NEAR(width / height, view.width / view.height, 1e-6);
}

TEST(SvgDrawingTest, TextSizedFromTheView) {
  // The same pattern in units a thousand times smaller: the same picture.
  const std::string large =
      draw(read({.holes = 6, .radius = 1000.0, .hole_diameter = 300}));
  const std::string small = draw(read({.holes = 6, .radius = 1.0, .hole_diameter = 0.3}));
  // The height: the table's width follows the coordinates' digits.
  const double large_view = test_support::view_box(large).height;
  const double small_view = test_support::view_box(small).height;
  EXPECT_NEAR(large_view / small_view, 1000.0, 1e-6);
  for (const char* group : {"numbers", "caption", "hole-table", "axis-names"}) {
    const double large_size =
        number(test_support::element_by_id(large, "g", group).attributes.at("font-size"));
    const double small_size =
        number(test_support::element_by_id(small, "g", group).attributes.at("font-size"));
    EXPECT_NEAR(large_size / small_size, 1000.0, 1e-6) << group;
    EXPECT_GT(small_size, small_view / 100) << group;
  }
}

TEST(SvgDrawingTest, StandaloneAndLinearInTheHoles) {
  const std::string svg = draw(read(test_support::kSession));
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  for (const char* reference : {"<script", "href", "url(", "@import", "<image", "<style",
                                "<foreignObject", " onload", " onclick"})
    EXPECT_EQ(svg.find(reference), std::string::npos) << reference;

  // Each hole adds its circle, its number and, while there is a table, its
  // row, and no more.
  const std::size_t one = draw(read({.holes = 1, .radius = 5000.0})).size();
  for (int holes : {10, 100, 1000, 10000, 32767}) {
    const std::size_t size =
        draw(read({.holes = static_cast<valio::cf_int_t>(holes), .radius = 5000.0}))
            .size();
    const std::size_t per_hole = holes <= static_cast<int>(kMostTableHoles) ? 300 : 220;
    EXPECT_LE(size - one, static_cast<std::size_t>(holes - 1) * per_hole) << holes;
  }
}

// Drawings checked by eye in a browser and kept as they were drawn: every
// build, native, cross or emulated, must give the same bytes. Remade with the
// built programs, e.g. boltcircle-plot --unit mm KESTRAMO.DAT overlap_mm.svg.
TEST(SvgDrawingTest, TheSameBytesOnEveryPlatform) {
  for (const test_support::PinnedDrawing& c : test_support::kPinnedDrawings) {
    const std::string file = std::string(c.stem) + ".svg";
    SCOPED_TRACE(file);
    std::ifstream in(std::string(PLOT_TESTDATA_DIR) + "/" + file, std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(draw(read(c.circle), c.scale), kept.str());
  }
}

// The right end of what the pattern draws: the circle, the holes and the X
// axis's name, which lies farthest out.
double pattern_right(const Report& report, const std::string& svg) {
  double right = report.x_offset.value + std::fabs(report.radius.value);
  for (const HoleRow& hole : report.holes)
    right = std::max(right, hole.x.value + std::fabs(report.hole_diameter.value) / 2);
  const Element name = test_support::element_by_id(svg, "text", "x-axis");
  return std::max(right, number(name.attributes.at("x")));
}

TEST(SvgDrawingTest, TheTableHoldsEveryRowAsTheReportPrintsIt) {
  const struct {
    const char* what;
    calc::BoltCircle circle;
    std::size_t columns;  // 0: no table
  } kCases[] = {
      {"the README's session", test_support::kSession, 1},
      {"negative coordinates and offsets",
       {.holes = 7,
        .radius = 10.0,
        .angular_offset = -40.0,
        .x_offset = -30.0,
        .y_offset = -20.0},
       1},
      {"-0.0000 among the coordinates", {.holes = 4}, 1},
      {"one hole", {.holes = 1, .angular_offset = -30.0}, 1},
      {"far from the origin: wide numbers",
       {.holes = 12, .x_offset = -1e9, .y_offset = 2.5e5},
       1},
      {"a full column", {.holes = 50, .radius = 40.0, .hole_diameter = 1.0}, 1},
      {"one row more: two columns",
       {.holes = 51, .radius = 40.0, .hole_diameter = 1.0},
       2},
      {"the most holes with a table",
       {.holes = 100, .radius = -120.0, .hole_diameter = 2.0, .x_offset = -500.0},
       2},
      {"one hole more: the report holds the table",
       {.holes = 101, .radius = -120.0, .hole_diameter = 2.0, .x_offset = -500.0},
       0},
      {"32767 holes", {.holes = 32767, .radius = 5000.0}, 0},
      {"no rows", {.holes = -3}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Report report = read(c.circle);
    for (Scale scale : {Scale::kPage, Scale::kMillimetre}) {
      const std::string svg = draw(report, scale);
      const std::vector<std::vector<std::string>> rows = test_support::table_rows(svg);
      const Element left_out = test_support::element_by_id(svg, "text", "table-left-out");
      if (c.columns == 0) {
        EXPECT_TRUE(rows.empty());
        EXPECT_EQ(left_out.text, report.holes.empty() ? "" : kTableInReport);
        continue;
      }
      EXPECT_EQ(left_out.text, "");
      // A heading on each column, then the report's rows in order.
      std::vector<std::vector<std::string>> expected;
      const std::size_t per_column = (report.holes.size() + c.columns - 1) / c.columns;
      for (std::size_t i = 0; i < report.holes.size(); ++i) {
        if (i % per_column == 0) expected.push_back({"HOLE", "X", "Y"});
        const HoleRow& row = report.holes[i];
        expected.push_back({std::to_string(row.number), row.x.text, row.y.text});
      }
      EXPECT_EQ(rows, expected);

      // Beside the pattern, never on it; each column clear of the one before,
      // and the whole table inside the view.
      const test_support::ViewBox view = test_support::view_box(svg);
      const Element table = test_support::element_by_id(svg, "g", "hole-table");
      const double size = number(table.attributes.at("font-size"));
      const double right = pattern_right(report, svg);
      double column_x = -std::numeric_limits<double>::infinity();
      for (const Element& text : elements(svg, "text")) {
        if (text.attributes.count("xml:space") == 0) continue;
        const double x = number(text.attributes.at("x"));
        const double y = number(text.attributes.at("y"));
        const double width = 0.6 * size * static_cast<double>(text.text.size());
        EXPECT_GT(x, right) << text.text;
        if (x != column_x) {
          EXPECT_GT(x, column_x + width) << text.text;
          column_x = x;
        }
        EXPECT_LE(x + width, view.x + view.width) << text.text;
        EXPECT_GE(y - size, view.y) << text.text;
        EXPECT_LE(y, view.y + view.height) << text.text;
      }
    }
  }
}

TEST(SvgDrawingTest, TheTableStaysLegibleOnAPageUpToItsLimit) {
  // At its fullest, with coordinates of nine characters, the table's text on
  // a page whose larger side is 180 mm is at least 2.5 mm high, and at any
  // scale as large as the caption's, which the pattern sets.
  const Report report = read({.holes = static_cast<valio::cf_int_t>(kMostTableHoles),
                              .radius = -120.0,
                              .hole_diameter = 2.0,
                              .x_offset = -500.0,
                              .y_offset = 300.0});
  ASSERT_EQ(report.holes.front().x.text.size(), 9u);
  const std::string svg = draw(report);
  const test_support::ViewBox view = test_support::view_box(svg);
  const double size = number(
      test_support::element_by_id(svg, "g", "hole-table").attributes.at("font-size"));
  EXPECT_GE(size * kPageSizeMm / std::max(view.width, view.height), 2.5);
  const double caption =
      number(test_support::element_by_id(svg, "g", "caption").attributes.at("font-size"));
  EXPECT_EQ(size, kTableTextShare * caption);
}

TEST(SvgDrawingTest, TheScaleStatedExactlyAsTheUnitSays) {
  const struct {
    Scale scale;
    const char* unit;  // nullptr: none
  } kScales[] = {
      {Scale::kPage, nullptr}, {Scale::kMillimetre, "mm"}, {Scale::kInch, "in"}};
  const calc::BoltCircle kCircles[] = {
      test_support::kSession,
      {.holes = 6, .radius = 40.0, .hole_diameter = 8.0},
      {.holes = 5, .radius = 0.001, .hole_diameter = 0.0002},
      {.holes = 101, .radius = 1500.0, .x_offset = -3e4},
      {.holes = -2},
  };
  for (const calc::BoltCircle& circle : kCircles) {
    const Report report = read(circle);
    for (const auto& c : kScales) {
      SCOPED_TRACE(testing::Message()
                   << circle.holes << " holes of radius " << circle.radius << ", "
                   << (c.unit ? c.unit : "no unit"));
      const std::string svg = draw(report, c.scale);
      const bool true_size = c.unit != nullptr;
      EXPECT_EQ(svg.find(kNotToScaleNote) != std::string::npos, !true_size);
      EXPECT_EQ(svg.find(kTrueSizeNote) != std::string::npos, true_size);
      EXPECT_EQ(test_support::element_by_id(svg, "text", "scale-note").text,
                true_size ? kTrueSizeNote : kNotToScaleNote);
      // The page it is laid out for under the note: the 101 holes of radius
      // 1500 mm, or inches, need more than A0.
      const std::string page = test_support::element_by_id(svg, "text", "page").text;
      if (!true_size)
        EXPECT_EQ(page, "");
      else if (circle.radius == 1500.0)
        EXPECT_EQ(page, kLargerThanEveryPaper);
      else
        EXPECT_TRUE(page.starts_with("Page: ")) << page;
      const Element bar = test_support::element_by_id(svg, "rect", "scale-bar");
      const Element label = test_support::element_by_id(svg, "text", "scale-length");
      if (!true_size) {
        EXPECT_TRUE(bar.attributes.empty());
        EXPECT_EQ(label.text, "");
        continue;
      }
      // A round length that the label states in the unit, and the bar as long
      // in the report's units, which are the unit's.
      const std::string& width = bar.attributes.at("width");
      EXPECT_EQ(label.text, width + " " + c.unit);
      EXPECT_EQ(width, round_length(number(width)));
      EXPECT_EQ(bar.attributes.at("fill"), kScaleBarColour);
      // No more than half the pattern, and more than a fifth of that.
      const double length = number(width);
      const double pattern =
          2 * std::fabs(report.radius.value) + std::fabs(report.hole_diameter.value);
      EXPECT_LE(length, pattern / 2);
      EXPECT_GT(length, pattern / 2 / 5);
      const test_support::ViewBox view = test_support::view_box(svg);
      const double x = number(bar.attributes.at("x"));
      EXPECT_GE(x, view.x);
      EXPECT_LE(x + length, view.x + view.width);
      EXPECT_LE(number(bar.attributes.at("y")), view.y + view.height);
    }
  }
}

TEST(SvgDrawingTest, AxesThroughTheCentreNamedAtTheirPositiveEnds) {
  const calc::BoltCircle kCircles[] = {
      test_support::kSession,
      {.holes = 5, .radius = -3.0, .hole_diameter = 0.2, .x_offset = 4, .y_offset = -7},
      {.holes = 3, .radius = 0.0},
  };
  for (const calc::BoltCircle& circle : kCircles) {
    SCOPED_TRACE(testing::Message() << "radius " << circle.radius);
    const Report report = read(circle);
    const std::string svg = draw(report);
    const double radius = std::fabs(report.radius.value);
    const double cx = report.x_offset.value;
    const double cy = report.y_offset.value;
    // The names, upright in the view's coordinates (+Y down), beyond the
    // circle: X to its right on the centre's row, Y above on its column.
    // The axes where the centre is the origin; else centre lines.
    const Element x = test_support::element_by_id(svg, "text", "x-axis");
    const Element y = test_support::element_by_id(svg, "text", "y-axis");
    const bool at_origin = cx == 0.0 && cy == 0.0;
    EXPECT_EQ(x.text, at_origin ? "X" : kCentreLineName);
    EXPECT_EQ(y.text, at_origin ? "Y" : kCentreLineName);
    EXPECT_GT(number(x.attributes.at("x")), cx + radius);
    EXPECT_NEAR(number(x.attributes.at("y")), -cy, 1e-9);
    EXPECT_NEAR(number(y.attributes.at("x")), cx, 1e-9);
    EXPECT_LT(number(y.attributes.at("y")), -cy - radius);
    const test_support::ViewBox view = test_support::view_box(svg);
    EXPECT_LT(number(x.attributes.at("x")), view.x + view.width);
    EXPECT_GT(number(y.attributes.at("y")), view.y);
    // About the centre, in a colour and a width of their own.
    const Element axes = test_support::element_by_id(svg, "g", "axes");
    EXPECT_EQ(axes.attributes.at("transform"),
              "translate(" + report.x_offset.text + " " + report.y_offset.text + ")");
    EXPECT_EQ(axes.attributes.at("stroke"), kAxisColour);
    EXPECT_NE(test_support::element_by_id(svg, "g", "centre").attributes.at("stroke"),
              kAxisColour);
    const double drawing_width = number(
        test_support::element_by_id(svg, "g", "drawing").attributes.at("stroke-width"));
    EXPECT_LT(number(axes.attributes.at("stroke-width")), drawing_width);
    // The line runs from beyond the circle on one side to beyond it on the other.
    const std::string path =
        elements(svg.substr(axes.position), "path").at(0).attributes.at("d");
    ASSERT_TRUE(path.starts_with("M -")) << path;
    EXPECT_LT(number(std::string_view(path).substr(2)), -radius);
  }
}

TEST(SvgDrawingTest, TheOriginMarkedWhereItLiesOrNamedInTheCaption) {
  const struct {
    calc::BoltCircle circle;
    const char* off;  // the caption's line, or nullptr where the origin is marked
  } kCases[] = {
      {test_support::kSession, nullptr},
      {{.holes = 4, .radius = 2.0}, nullptr},
      {{.holes = 5, .radius = 3.0, .x_offset = 4, .y_offset = -7},
       "X0 Y0 lies off the drawing, above"},
      {{.holes = 5, .radius = 3.0, .x_offset = 10, .y_offset = -7},
       "X0 Y0 lies off the drawing, above and to the left"},
      {{.holes = 3, .radius = 1.0, .x_offset = 50},
       "X0 Y0 lies off the drawing, to the left"},
      {{.holes = 3, .radius = 1.0, .x_offset = -1e5, .y_offset = -1e5},
       "X0 Y0 lies off the drawing, above and to the right"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.off ? c.off : "on the drawing");
    const std::string svg = draw(read(c.circle));
    const Element datum = test_support::element_by_id(svg, "g", "origin");
    const Element label = test_support::element_by_id(svg, "text", "origin-label");
    const Element off = test_support::element_by_id(svg, "text", "origin-off");
    if (c.off != nullptr) {
      EXPECT_TRUE(datum.attributes.empty());
      EXPECT_EQ(label.text, "");
      EXPECT_EQ(off.text, c.off);
      continue;
    }
    EXPECT_EQ(off.text, "");
    ASSERT_FALSE(datum.attributes.empty());
    // A disc at X0 Y0 (the drawing's group has no offset), inside the view,
    // labelled beside it.
    const Element disc = elements(svg.substr(datum.position), "circle").at(0);
    EXPECT_EQ(disc.attributes.count("cx"), 0u);
    EXPECT_EQ(label.text, kOriginLabel);
    const test_support::ViewBox view = test_support::view_box(svg);
    const double r = number(disc.attributes.at("r"));
    EXPECT_GT(0.0 - r, view.x);
    EXPECT_GT(0.0 - r, view.y);
    EXPECT_LT(number(label.attributes.at("x")), view.x + view.width);
    EXPECT_LT(number(label.attributes.at("y")), view.y + view.height);
  }
}

// On a named page the sheet is laid out to fit: each drawing is the page's
// size, its holes and its table inside the margins, the table beside the
// pattern, else below the caption, else left out with the caption saying so;
// or it is refused, naming a page on which it is drawn.
TEST(SvgDrawingTest, ANamedPageHoldsTheSheetOrIsRefusedNamingTheOneNeeded) {
  const struct {
    calc::BoltCircle circle;
    Scale scale;
  } kCases[] = {
      {test_support::kSession, Scale::kInch},
      {test_support::kSession, Scale::kMillimetre},
      {{.holes = 12, .radius = 100, .hole_diameter = 18}, Scale::kMillimetre},
      {{.holes = 40, .radius = 60, .hole_diameter = 6}, Scale::kMillimetre},
      {{.holes = 8, .radius = 5.5, .hole_diameter = 0.75}, Scale::kInch},
      {{.holes = 100, .radius = 200, .hole_diameter = 5}, Scale::kMillimetre},
      {{.holes = 3, .radius = 500, .hole_diameter = 30}, Scale::kMillimetre},
  };
  std::set<std::string> placed;
  for (const auto& c : kCases) {
    const Report report = read(c.circle);
    for (const Paper& paper : kPapers) {
      SCOPED_TRACE(testing::Message() << c.circle.holes << " holes of radius "
                                      << c.circle.radius << " on " << paper.name);
      const Drawing drawing = draw_svg(report, {c.scale, &paper});
      if (!drawing) {
        ASSERT_EQ(drawing.fault, Drawing::Fault::kPaperTooSmall);
        if (drawing.paper_needed) {
          const Paper& needed = *drawing.paper_needed->paper;
          EXPECT_GT(needed.width_mm * needed.height_mm, paper.width_mm * paper.height_mm);
          EXPECT_TRUE(draw_svg(report, {c.scale, &needed}));
        }
        placed.insert("refused");
        continue;
      }
      const std::string& svg = drawing.text;
      const test_support::ViewBox view = test_support::view_box(svg);
      const double margin = in_report_units(c.scale, kPaperMarginMm);
      const std::string page = test_support::element_by_id(svg, "text", "page").text;
      ASSERT_TRUE(page.starts_with(std::string("Page: ").append(paper.name).append(" ")))
          << page;
      const bool landscape = page.ends_with("landscape");
      EXPECT_NEAR(view.width,
                  in_report_units(c.scale, landscape ? paper.height_mm : paper.width_mm),
                  1e-6);
      const double left = view.x + margin;
      const double right = view.x + view.width - margin;
      const double top = view.y + margin;
      const double bottom = view.y + view.height - margin;
      const double r = std::fabs(report.hole_diameter.value) / 2;
      for (const HoleRow& hole : report.holes) {
        EXPECT_GE(hole.x.value - r, left);
        EXPECT_LE(hole.x.value + r, right);
        EXPECT_GE(-hole.y.value - r, top);
        EXPECT_LE(-hole.y.value + r, bottom);
      }
      const Element table = test_support::element_by_id(svg, "g", "hole-table");
      if (table.attributes.empty()) {
        EXPECT_NE(svg.find(std::string(">").append(kTableInReport).append("<")),
                  std::string::npos);
        placed.insert("left out");
        continue;
      }
      // The table's rows, as wide as their characters in monospace.
      const double size = number(table.attributes.at("font-size"));
      const std::size_t table_end = svg.find("</g>", table.position);
      double table_left = 1e300;
      for (const Element& row :
           elements(svg.substr(table.position, table_end - table.position), "text")) {
        const double x = number(row.attributes.at("x"));
        const double y = number(row.attributes.at("y"));
        table_left = std::min(table_left, x);
        EXPECT_GE(x, left);
        EXPECT_LE(x + 0.62 * size * static_cast<double>(row.text.size()), right);
        EXPECT_GE(y - size, top);
        EXPECT_LE(y, bottom);
      }
      const double caption_x =
          number(elements(svg.substr(svg.find("<g id=\"caption\"")), "text")
                     .at(0)
                     .attributes.at("x"));
      placed.insert(table_left > caption_x + 1e-9 ? "beside" : "below");
    }
  }
  // Each way of laying a sheet out came up.
  EXPECT_EQ(placed, (std::set<std::string>{"beside", "below", "left out", "refused"}));
}

TEST(SvgDrawingTest, ViewBeyondTheRangeOfDoublesIsNoDrawing) {
  const std::string text = test_support::beyond_range_report();
  ReadError error;
  const std::optional<Report> report = read_report(text, error);
  ASSERT_TRUE(report) << error.message;
  EXPECT_EQ(report->radius.value, 1e308);
  EXPECT_FALSE(draw_svg(*report, {Scale::kPage}));
}

}  // namespace
}  // namespace plot
