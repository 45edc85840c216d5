#include "plot/sheet.h"

#include <gtest/gtest.h>

#include <utility>

#include "report/report_reader.h"
#include "testing/test_reports.h"

namespace plot {
namespace {

// A sheet whose size depends on where the table goes, as a drawing's does.
struct SheetSizes {
  std::pair<double, double> beside, below, left_out;
  std::pair<double, double> operator()(TablePlace place) const {
    switch (place) {
      case TablePlace::kBeside:
        return beside;
      case TablePlace::kBelow:
        return below;
      case TablePlace::kLeftOut:
        return left_out;
    }
    return {};
  }
};

TEST(SheetTest, TheTableBesideBelowOrLeftOutOnTheNamedPage) {
  const Paper* a4 = paper_named("A4");
  const Paper* a3 = paper_named("A3");
  const struct {
    const char* what;
    SheetRequest request;
    SheetSizes sizes;  // in the request's unit
    bool fits;
    TablePlace table;
    const char* paper;  // the page laid out for, or needed; nullptr for none
    bool landscape;
  } kCases[] = {
      {"not to scale: no page",
       {Scale::kPage},
       {{5000, 5000}, {1, 1}, {1, 1}},
       true,
       TablePlace::kBeside,
       nullptr,
       false},
      {"the smallest page for the table beside",
       {Scale::kMillimetre},
       {{250, 180}, {150, 200}, {100, 100}},
       true,
       TablePlace::kBeside,
       "A4",
       true},
      {"inches: 10.9 by 10.3 needs A3",
       {Scale::kInch},
       {{10.9, 10.3}, {6, 8}, {6, 6}},
       true,
       TablePlace::kBeside,
       "A3",
       false},
      {"larger than A0",
       {Scale::kMillimetre},
       {{2000, 900}, {900, 900}, {900, 900}},
       true,
       TablePlace::kBeside,
       nullptr,
       false},
      {"beside on A3",
       {Scale::kMillimetre, a3},
       {{250, 180}, {150, 200}, {100, 100}},
       true,
       TablePlace::kBeside,
       "A3",
       false},
      {"below on A4",
       {Scale::kMillimetre, a4},
       {{300, 200}, {180, 270}, {150, 150}},
       true,
       TablePlace::kBelow,
       "A4",
       false},
      {"left out on A4",
       {Scale::kInch, a4},
       {{11, 10}, {7.5, 11.5}, {7, 7}},
       true,
       TablePlace::kLeftOut,
       "A4",
       false},
      {"A4 too small: A3 needed",
       {Scale::kMillimetre, a4},
       {{400, 300}, {300, 400}, {250, 260}},
       false,
       TablePlace::kBeside,
       "A3",
       false},
      {"A3 too small, past A0",
       {Scale::kMillimetre, a3},
       {{1300, 900}, {900, 1300}, {900, 1200}},
       false,
       TablePlace::kBeside,
       nullptr,
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const SheetLayout layout = lay_out(c.request, c.sizes);
    EXPECT_EQ(layout.fits, c.fits);
    const std::optional<PaperPlace>& paper = c.fits ? layout.paper : layout.paper_needed;
    if (c.fits) {
      EXPECT_EQ(layout.table, c.table);
    }
    if (c.paper == nullptr) {
      EXPECT_FALSE(paper);
      continue;
    }
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->paper->name, c.paper);
    EXPECT_EQ(paper->landscape, c.landscape);
  }
}

TEST(SheetTest, WhereTheOriginLiesOffTheDrawing) {
  const struct {
    Box box;
    const char* direction;
  } kCases[] = {
      {{-1, 1, -1, 1}, ""},
      {{0, 1, 0, 1}, ""},  // on the box's corner: on the drawing
      {{2, 3, -1, 1}, "to the left"},
      {{-3, -2, -1, 1}, "to the right"},
      {{-1, 1, 2, 3}, "below"},
      {{-1, 1, -3, -2}, "above"},
      {{2, 3, 2, 3}, "below and to the left"},
      {{-3, -2, -3, -2}, "above and to the right"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.direction);
    EXPECT_EQ(holds_origin(c.box), *c.direction == '\0');
    EXPECT_EQ(origin_direction(c.box), c.direction);
  }
  EXPECT_EQ(origin_line({2, 3, 2, 3}),
            "X0 Y0 lies off the drawing, below and to the left");
  // The lines through the centre are the axes only where the centre is X0 Y0.
  EXPECT_EQ(line_names(0.0, 0.0).x, "X");
  EXPECT_EQ(line_names(-0.0, 0.0).y, "Y");
  EXPECT_EQ(line_names(-1.0, 0.0).x, kCentreLineName);
  EXPECT_EQ(line_names(0.0, 1e-300).y, kCentreLineName);
}

TEST(SheetTest, ThePagesLineAndItsLongestForm) {
  EXPECT_EQ(page_line(PaperPlace{paper_named("A3"), false}), "Page: A3 portrait");
  EXPECT_EQ(page_line(PaperPlace{paper_named("Letter"), true}), "Page: Letter landscape");
  EXPECT_EQ(page_line(std::nullopt), "Page: larger than A0");
  EXPECT_EQ(paper_text(PaperPlace{paper_named("A0"), true}), "A0 landscape");
  for (const Paper& paper : kPapers)
    for (const bool landscape : {false, true})
      EXPECT_LE(page_line(PaperPlace{&paper, landscape}).size(), kLongestPageLine);
  EXPECT_EQ(page_line(PaperPlace{paper_named("Tabloid"), true}).size(), kLongestPageLine);
}

TEST(SheetTest, InchesAndMillimetres) {
  EXPECT_DOUBLE_EQ(millimetres(Scale::kInch, 8.5), 215.9);
  EXPECT_EQ(millimetres(Scale::kMillimetre, 8.5), 8.5);
  EXPECT_DOUBLE_EQ(in_report_units(Scale::kInch, 215.9), 8.5);
  EXPECT_EQ(in_report_units(Scale::kMillimetre, 215.9), 215.9);
}

TEST(SheetTest, TheTablesFieldsAsWideAsTheirWidestText) {
  const struct {
    calc::BoltCircle circle;
    bool shown;
    FieldWidths widths;
  } kCases[] = {
      {test_support::kSession, true, {4, 7, 7}},  // "HOLE", "-0.0433"
      {test_support::kSession, false, {4, 1, 1}},
      {{.holes = 12345, .radius = 100.0, .x_offset = -2000.0}, true, {5, 10, 9}},
      {{.holes = -2}, true, {4, 1, 1}},  // no rows
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.circle.holes << " holes, shown " << c.shown);
    reports::ReadError error;
    const std::optional<reports::Report> report =
        reports::read_report(test_support::report_text(c.circle), error);
    ASSERT_TRUE(report) << error.message;
    const FieldWidths widths = field_widths(report->holes, c.shown);
    EXPECT_EQ(widths.number, c.widths.number);
    EXPECT_EQ(widths.x, c.widths.x);
    EXPECT_EQ(widths.y, c.widths.y);
  }
}

}  // namespace
}  // namespace plot
