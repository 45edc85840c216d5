#include "plot/dxf_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plot/shop_notes.h"
#include "testing/dxf_read_back.h"
#include "testing/pinned_drawings.h"
#include "testing/test_reports.h"

namespace plot {
namespace {

using reports::HoleRow;
using reports::read_report;
using reports::ReadError;
using reports::Report;

using test_support::DxfGroup;
using test_support::DxfObject;

Report read(const calc::BoltCircle& circle) {
  ReadError error;
  std::optional<Report> report = read_report(test_support::report_text(circle), error);
  EXPECT_TRUE(report) << error.line << ": " << error.message;
  return report.value_or(Report{});
}

std::string draw(const Report& report, Scale scale = Scale::kPage) {
  Drawing dxf = draw_dxf(report, {scale});
  EXPECT_TRUE(dxf);
  return dxf.text;
}

std::vector<DxfGroup> groups_of(const std::string& dxf) {
  std::string error;
  std::vector<DxfGroup> groups = test_support::dxf_groups(dxf, error);
  EXPECT_EQ(error, "");
  return groups;
}

double number(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  EXPECT_TRUE(!text.empty() && *end == '\0') << '"' << text << '"';
  return value;
}

std::string_view unsigned_text(std::string_view text) {
  return text.starts_with('-') ? text.substr(1) : text;
}

// What every drawing must show of its report: each hole's circle and point at
// the report's digits, in the report's order, the circle, the cross, the
// numbers and the axes on LAYOUT, then its texts (the table's, read by
// expect_table_of_the_report), and nothing else; every entity in model space.
void expect_true_to_the_report(const Report& report, const std::string& dxf) {
  const std::vector<DxfGroup> groups = groups_of(dxf);
  std::string model_space;
  for (const DxfObject& table : test_support::dxf_section(groups, "TABLES"))
    if (table.type == "BLOCK_RECORD" && table.value(2) == "*Model_Space")
      model_space = table.value(5);
  ASSERT_NE(model_space, "");

  std::map<std::string, std::vector<DxfObject>> layers;
  for (const DxfObject& entity : test_support::dxf_section(groups, "ENTITIES")) {
    EXPECT_EQ(entity.value(330), model_space) << entity.type;
    EXPECT_EQ(entity.value(100), "AcDbEntity") << entity.type;
    layers[entity.value(8)].push_back(entity);
  }
  for (const auto& [layer, entities] : layers)
    EXPECT_TRUE(layer == "HOLES" || layer == "CENTERS" || layer == "LAYOUT") << layer;

  const double hole_radius = std::fabs(report.hole_diameter.value) / 2;
  const std::vector<DxfObject>& circles = layers["HOLES"];
  const std::vector<DxfObject>& points = layers["CENTERS"];
  ASSERT_EQ(circles.size(), hole_radius > 0 ? report.holes.size() : 0u);
  ASSERT_EQ(points.size(), report.holes.size());
  for (std::size_t i = 0; i < report.holes.size(); ++i) {
    const HoleRow& row = report.holes[i];
    SCOPED_TRACE(testing::Message() << "hole " << row.number);
    if (!circles.empty()) {
      const DxfObject& circle = circles[i];
      EXPECT_EQ(circle.type, "CIRCLE");
      EXPECT_EQ(circle.value(100, 1), "AcDbCircle");
      EXPECT_EQ(circle.value(10), row.x.text);
      EXPECT_EQ(circle.value(20), row.y.text);
      EXPECT_EQ(circle.value(30), "0.0");
      // Halving is exact, in decimal and in binary alike.
      EXPECT_EQ(2 * number(circle.value(40)), std::fabs(report.hole_diameter.value));
    }
    EXPECT_EQ(points[i].type, "POINT");
    EXPECT_EQ(points[i].value(100, 1), "AcDbPoint");
    EXPECT_EQ(points[i].value(10), row.x.text);
    EXPECT_EQ(points[i].value(20), row.y.text);
  }

  const double centre_x = report.x_offset.value;
  const double centre_y = report.y_offset.value;
  std::size_t bolt_circles = 0;
  std::size_t lines = 0;
  std::size_t axes = 0;
  std::size_t numbers = 0;
  std::size_t datums = 0;
  std::size_t solids = 0;
  for (const DxfObject& entity : layers["LAYOUT"]) {
    if (entity.type == "LINE" && entity.value(62) == std::to_string(kAxisColourNumber)) {
      // Through the centre, along X and then Y, past the circle both ways.
      const double x1 = number(entity.value(10));
      const double y1 = number(entity.value(20));
      const double x2 = number(entity.value(11));
      const double y2 = number(entity.value(21));
      const double radius = std::fabs(report.radius.value);
      const double tolerance =
          1e-9 * std::max(1.0, std::fabs(centre_x) + std::fabs(centre_y) + radius);
      EXPECT_NEAR((x1 + x2) / 2, centre_x, tolerance);
      EXPECT_NEAR((y1 + y2) / 2, centre_y, tolerance);
      if (axes == 0) {
        EXPECT_EQ(y1, y2);
        EXPECT_GT(x2 - x1, 2 * radius);
      } else {
        EXPECT_EQ(x1, x2);
        EXPECT_GT(y2 - y1, 2 * radius);
      }
      ++axes;
    } else if (entity.type == "CIRCLE" && entity.value(10) == "0.0" &&
               entity.value(20) == "0.0") {
      // The datum symbol at X0 Y0.
      ++datums;
    } else if (entity.type == "SOLID") {
      // Its filled quarters: triangles from X0 Y0.
      ++solids;
      EXPECT_EQ(entity.value(10), "0.0");
      EXPECT_EQ(entity.value(20), "0.0");
      EXPECT_EQ(entity.value(12), entity.value(13));
    } else if (entity.type == "CIRCLE") {
      ++bolt_circles;
      EXPECT_EQ(entity.value(10), report.x_offset.text);
      EXPECT_EQ(entity.value(20), report.y_offset.text);
      EXPECT_EQ(entity.value(40), unsigned_text(report.radius.text));
    } else if (entity.type == "LINE") {
      // Through the centre, one along X and one along Y.
      const double x1 = number(entity.value(10));
      const double y1 = number(entity.value(20));
      const double x2 = number(entity.value(11));
      const double y2 = number(entity.value(21));
      const double tolerance =
          1e-9 * std::max(1.0, std::fabs(centre_x) + std::fabs(centre_y));
      EXPECT_NEAR((x1 + x2) / 2, centre_x, tolerance);
      EXPECT_NEAR((y1 + y2) / 2, centre_y, tolerance);
      EXPECT_TRUE(lines == 0 ? y1 == y2 && x1 < x2 : x1 == x2 && y1 < y2) << lines;
      ++lines;
    } else {
      ASSERT_EQ(entity.type, "TEXT");
      if (numbers == report.holes.size()) continue;
      const HoleRow& row = report.holes[numbers++];
      SCOPED_TRACE(testing::Message() << "number " << row.number);
      EXPECT_EQ(entity.value(1), std::to_string(row.number));
      EXPECT_EQ(entity.count(100), 3u);  // AcDbEntity, AcDbText and AcDbText again
      EXPECT_EQ(entity.value(72), "1");
      EXPECT_EQ(entity.value(73), "2");
      // The first point, for readers that ignore the alignment, where the
      // text starts at the stated character width.
      const double height = number(entity.value(40));
      EXPECT_GT(height, 0.0);
      const double half_width = 0.5 * kEstimatedCharacterWidth * height *
                                static_cast<double>(entity.value(1).size());
      EXPECT_NEAR(number(entity.value(10)), number(entity.value(11)) - half_width,
                  1e-8 * std::max(1.0, std::fabs(number(entity.value(11)))));
      EXPECT_NEAR(number(entity.value(20)), number(entity.value(21)) - height / 2,
                  1e-8 * std::max(1.0, std::fabs(number(entity.value(21)))));
      // Beyond the hole, away from the centre (above it, where it is the
      // centre): farther from the hole's centre than its edge.
      const double x = number(entity.value(11));
      const double y = number(entity.value(21));
      const double from_hole = std::hypot(x - row.x.value, y - row.y.value);
      EXPECT_GT(from_hole, hole_radius);
      const double hole_from_centre =
          std::hypot(row.x.value - centre_x, row.y.value - centre_y);
      if (hole_from_centre > 0) {
        EXPECT_NEAR(std::hypot(x - centre_x, y - centre_y), hole_from_centre + from_hole,
                    1e-6 * (hole_from_centre + from_hole));
      } else {
        EXPECT_EQ(x, row.x.value);
        EXPECT_GT(y, row.y.value);
      }
    }
  }
  EXPECT_EQ(bolt_circles, report.radius.value != 0.0 ? 1u : 0u);
  EXPECT_EQ(lines, 2u);
  EXPECT_EQ(axes, 2u);
  EXPECT_EQ(numbers, report.holes.size());
  // X0 Y0 marked where it lies within the circle, and not where it lies far
  // beyond the pattern; its two quarters filled with three triangles each.
  const double origin_from_centre = std::hypot(centre_x, centre_y);
  const double pattern = std::fabs(report.radius.value) + hole_radius;
  if (origin_from_centre <= std::fabs(report.radius.value)) {
    EXPECT_EQ(datums, 1u);
  }
  if (origin_from_centre > 10 * pattern + 1) {
    EXPECT_EQ(datums, 0u);
  }
  EXPECT_LE(datums, 1u);
  EXPECT_EQ(solids, 6 * datums);
}

// The texts on LAYOUT after the hole numbers, with their place and alignment.
struct Text {
  std::string text;
  double x, y;             // the alignment point
  std::string horizontal;  // group 72: "" left, "1" centred, "2" right
  std::string colour;      // group 62, "" for the layer's
};

std::vector<Text> texts_after_the_numbers(const Report& report, const std::string& dxf) {
  std::vector<Text> texts;
  std::size_t seen = 0;
  for (const DxfObject& entity : test_support::dxf_section(groups_of(dxf), "ENTITIES")) {
    if (entity.type != "TEXT" || entity.value(8) != "LAYOUT") continue;
    if (seen++ < report.holes.size()) continue;
    const bool aligned = !entity.value(72).empty();
    texts.push_back({entity.value(1), number(entity.value(aligned ? 11 : 10)),
                     number(entity.value(aligned ? 21 : 20)), entity.value(72),
                     entity.value(62)});
  }
  return texts;
}

// Every handle unique and below $HANDSEED, and every reference to another
// object (an owner, a dictionary's entry) to one that is in the file.
void expect_handles_sound(const std::string& dxf) {
  const std::vector<DxfGroup> groups = groups_of(dxf);
  std::set<std::string> handles;
  unsigned long seed = 0;
  auto header = test_support::dxf_header(groups);
  ASSERT_EQ(header["$HANDSEED"].size(), 1u);
  seed = std::stoul(header["$HANDSEED"][0].value, nullptr, 16);
  for (const char* section : {"TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}) {
    for (const DxfObject& object : test_support::dxf_section(groups, section)) {
      if (object.type == "ENDTAB") continue;
      // DIMSTYLE alone has its handle in group 105.
      const std::string handle = object.value(object.type == "DIMSTYLE" ? 105 : 5);
      EXPECT_TRUE(handles.insert(handle).second) << object.type << " " << handle;
      EXPECT_LT(std::stoul(handle, nullptr, 16), seed) << handle;
      EXPECT_NE(std::stoul(handle, nullptr, 16), 0u);
    }
  }
  std::size_t references = 0;
  for (const DxfGroup& group : groups) {
    if (group.code != 330 && group.code != 350) continue;
    ++references;
    EXPECT_TRUE(group.value == "0" || handles.count(group.value) == 1) << group.value;
  }
  EXPECT_GT(references, handles.size() / 2);
}

TEST(DxfDrawingTest, ExactHalfOfAReportNumber) {
  const struct {
    const char* number;
    const char* half;
  } kCases[] = {
      {"0.5000", "0.25"},
      {"-0.4000", "0.2"},
      {"0.3333", "0.16665"},
      {"12.0000", "6.0"},
      {"0.0000", "0.0"},
      {"-0.0000", "0.0"},
      {"1.0001", "0.50005"},
      {"0.0001", "0.00005"},
      {"1.0000", "0.5"},
      {"19.9999", "9.99995"},
      {"100.0000", "50.0"},
      {"3.0000", "1.5"},
      {"123456.7890", "61728.3945"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(exact_half(c.number), c.half);
  }
  // The widest number, 309 digits before the point, with a carry through them all.
  std::string widest(309, '9');
  widest += ".9999";
  const std::string half = exact_half("-" + widest);
  EXPECT_EQ(half, std::string(1, '4') + std::string(308, '9') + ".99995");
}

TEST(DxfDrawingTest, EachHoleOnItsLayersAtItsReportRow) {
  const struct {
    const char* what;
    calc::BoltCircle circle;
  } kCases[] = {
      {"the README's session", test_support::kSession},
      {"the defaults", {}},
      {"four holes, -0.0000 among the coordinates", {.holes = 4}},
      {"one hole", {.holes = 1, .angular_offset = -30.0}},
      {"negative offsets",
       {.holes = 5,
        .radius = 10.0,
        .angular_offset = -40.0,
        .x_offset = -3.0,
        .y_offset = -2.0}},
      {"far from the origin", {.holes = 6, .x_offset = 1e6, .y_offset = -2.5e5}},
      {"overlapping holes", {.holes = 6, .radius = 1.0, .hole_diameter = 1.5}},
      {"a negative radius", {.holes = 5, .radius = -3.0, .hole_diameter = 0.2}},
      {"a negative diameter", {.holes = 3, .hole_diameter = -0.4}},
      {"holes of diameter 0: points alone", {.holes = 7, .hole_diameter = 0.0}},
      {"radius 0: every hole at the centre", {.holes = 3, .radius = 0.0}},
      {"a hole diameter of odd digits", {.holes = 5, .hole_diameter = 0.3333}},
      {"angles beyond 360", {.holes = 4, .hole_diameter = 0.1, .angular_offset = 350.0}},
      {"tiny", {.holes = 5, .radius = 0.001, .hole_diameter = 0.0002}},
      {"no rows", {.holes = -4, .radius = 2.0}},
      {"a hole count of 32767", {.holes = 32767, .radius = 5000.0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Report report = read(c.circle);
    for (Scale scale : {Scale::kPage, Scale::kMillimetre, Scale::kInch}) {
      const std::string dxf = draw(report, scale);
      expect_true_to_the_report(report, dxf);
      if (c.circle.holes < 1000) expect_handles_sound(dxf);
    }
  }
  // The handles of the longest drawing, once.
  expect_handles_sound(draw(read({.holes = 32767, .radius = 5000.0})));
}

TEST(DxfDrawingTest, TheUnitFromTheScale) {
  const struct {
    Scale scale;
    const char* insunits;
    const char* measurement;  // nullptr: none
    double paper_width;       // in the drawing's unit
    double paper_height;
  } kCases[] = {
      {Scale::kMillimetre, "4", "1", 210.0, 297.0},          // A4 portrait
      {Scale::kInch, "1", "0", 420.0 / 25.4, 297.0 / 25.4},  // A3 landscape
      {Scale::kPage, "0", nullptr, 0, 0},
  };
  const Report report = read(test_support::kSession);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.insunits);
    auto header = test_support::dxf_header(groups_of(draw(report, c.scale)));
    ASSERT_EQ(header["$INSUNITS"].size(), 1u);
    EXPECT_EQ(header["$INSUNITS"][0].code, 70);
    EXPECT_EQ(header["$INSUNITS"][0].value, c.insunits);
    EXPECT_EQ(header["$ACADVER"][0].value, "AC1015");
    EXPECT_EQ(header["$LUPREC"][0].value, "4");
    if (c.measurement == nullptr) {
      EXPECT_EQ(header.count("$MEASUREMENT"), 0u);
      EXPECT_EQ(header.count("$PLIMMAX"), 0u);
      EXPECT_EQ(header["$EXTMIN"].size(), 3u);
      continue;
    }
    EXPECT_EQ(header["$MEASUREMENT"][0].value, c.measurement);
    // The page the sheet needs about everything drawn, which the extents hold.
    ASSERT_EQ(header["$PLIMMIN"].size(), 2u);
    ASSERT_EQ(header["$PLIMMAX"].size(), 2u);
    EXPECT_EQ(header["$PLIMMAX"][0].code, 10);
    EXPECT_EQ(header["$PLIMMAX"][1].code, 20);
    const double paper_min_x = number(header["$PLIMMIN"][0].value);
    const double paper_min_y = number(header["$PLIMMIN"][1].value);
    const double paper_max_x = number(header["$PLIMMAX"][0].value);
    const double paper_max_y = number(header["$PLIMMAX"][1].value);
    EXPECT_NEAR(paper_max_x - paper_min_x, c.paper_width, 1e-8);
    EXPECT_NEAR(paper_max_y - paper_min_y, c.paper_height, 1e-8);
    ASSERT_EQ(header["$EXTMIN"].size(), 3u);
    ASSERT_EQ(header["$EXTMAX"].size(), 3u);
    const double margin = c.scale == Scale::kInch ? 10 / 25.4 : 10;
    EXPECT_GE(number(header["$EXTMIN"][0].value), paper_min_x + margin);
    EXPECT_GE(number(header["$EXTMIN"][1].value), paper_min_y + margin);
    EXPECT_LE(number(header["$EXTMAX"][0].value), paper_max_x - margin);
    EXPECT_LE(number(header["$EXTMAX"][1].value), paper_max_y - margin);
  }
}

TEST(DxfDrawingTest, TheSectionsAndTablesThatReadersRequire) {
  const std::string dxf = draw(read(test_support::kSession), Scale::kMillimetre);
  EXPECT_TRUE(dxf.starts_with("  0\r\nSECTION\r\n  2\r\nHEADER\r\n"));
  EXPECT_TRUE(dxf.ends_with("  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
  const std::vector<DxfGroup> groups = groups_of(dxf);
  std::vector<std::string> sections;
  for (std::size_t i = 0; i + 1 < groups.size(); ++i)
    if (groups[i].code == 0 && groups[i].value == "SECTION")
      sections.push_back(groups[i + 1].value);
  EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "CLASSES", "TABLES", "BLOCKS",
                                                "ENTITIES", "OBJECTS"}));

  // Each table with its entries, by table.
  std::map<std::string, std::vector<std::string>> tables;
  std::string table;
  for (const DxfObject& object : test_support::dxf_section(groups, "TABLES")) {
    if (object.type == "TABLE") {
      table = object.value(2);
      tables[table];
      EXPECT_EQ(object.value(330), "0") << table;
      EXPECT_EQ(object.value(100), "AcDbSymbolTable") << table;
      continue;
    }
    if (object.type == "ENDTAB") continue;
    EXPECT_EQ(object.type, table);
    EXPECT_EQ(object.value(100), "AcDbSymbolTableRecord") << table;
    EXPECT_NE(object.value(100, 1), "") << table;
    tables[table].push_back(object.value(2));
  }
  EXPECT_EQ(tables, (std::map<std::string, std::vector<std::string>>{
                        {"VPORT", {"*Active"}},
                        {"LTYPE", {"ByBlock", "ByLayer", "Continuous"}},
                        {"LAYER", {"0", "HOLES", "CENTERS", "LAYOUT"}},
                        {"STYLE", {"Standard"}},
                        {"VIEW", {}},
                        {"UCS", {}},
                        {"APPID", {"ACAD"}},
                        {"DIMSTYLE", {"Standard"}},
                        {"BLOCK_RECORD", {"*Model_Space", "*Paper_Space"}},
                    }));

  std::vector<std::string> blocks;
  for (const DxfObject& object : test_support::dxf_section(groups, "BLOCKS"))
    blocks.push_back(object.type + " " + object.value(2));
  EXPECT_EQ(blocks, (std::vector<std::string>{"BLOCK *Model_Space", "ENDBLK ",
                                              "BLOCK *Paper_Space", "ENDBLK "}));

  const std::vector<DxfObject> objects = test_support::dxf_section(groups, "OBJECTS");
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].type, "DICTIONARY");
  EXPECT_EQ(objects[0].value(330), "0");
  EXPECT_EQ(objects[0].value(3), "ACAD_GROUP");
  EXPECT_EQ(objects[0].value(350), objects[1].value(5));
  EXPECT_EQ(objects[1].value(330), objects[0].value(5));
}

TEST(DxfDrawingTest, TheViewHoldsTheCircleAndTheNumbers) {
  const Report report = read(test_support::kSession);
  const std::vector<DxfGroup> groups = groups_of(draw(report));
  const std::vector<DxfObject> tables = test_support::dxf_section(groups, "TABLES");
  const DxfObject& active = tables.at(1);
  ASSERT_EQ(active.value(2), "*Active");
  // A square view (aspect 1) about the circle, its axes and the table.
  const double view_x = number(active.value(12));
  const double view_y = number(active.value(22));
  const double height = number(active.value(40));
  EXPECT_EQ(active.value(41), "1.0");
  std::size_t texts = 0;
  for (const DxfObject& entity : test_support::dxf_section(groups, "ENTITIES")) {
    if (entity.type != "TEXT") continue;
    ++texts;
    const bool aligned = !entity.value(72).empty();
    EXPECT_LT(std::fabs(number(entity.value(aligned ? 11 : 10)) - view_x), height / 2)
        << entity.value(1);
    EXPECT_LT(std::fabs(number(entity.value(aligned ? 21 : 20)) - view_y), height / 2)
        << entity.value(1);
  }
  // The numbers, the names, the datum's label, the note and the table.
  EXPECT_EQ(texts, 8u + 2u + 1u + 1u + 3u * 9u);
  EXPECT_LT(std::fabs(view_x - -1.0) + 2.5, height / 2);
  EXPECT_LT(std::fabs(view_y) + 2.5, height / 2);
  EXPECT_LT(height, 2 * 2.5 * 4);
}

TEST(DxfDrawingTest, TheAxesTheScaleAndTheTableAfterTheNumbers) {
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
      {"one hole at the centre", {.holes = 1, .radius = 0.0}, 1},
      {"far from the origin", {.holes = 6, .x_offset = 1e6, .y_offset = -2.5e5}, 1},
      {"one row more than a column",
       {.holes = 51, .radius = 40.0, .hole_diameter = 1.0},
       2},
      {"the most holes with a table",
       {.holes = 100, .radius = -120.0, .hole_diameter = 2.0, .x_offset = -500.0},
       2},
      {"one hole more",
       {.holes = 101, .radius = -120.0, .hole_diameter = 2.0, .x_offset = -500.0},
       0},
      {"no rows", {.holes = -4, .radius = 2.0}, 0},
  };
  const struct {
    Scale scale;
    const char* words;
  } kScales[] = {{Scale::kPage, kNotToScaleNote},
                 {Scale::kMillimetre, kTrueSizeNote},
                 {Scale::kInch, kTrueSizeNote}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Report report = read(c.circle);
    const double radius = std::fabs(report.radius.value);
    const double centre_x = report.x_offset.value;
    const double centre_y = report.y_offset.value;
    for (const auto& s : kScales) {
      SCOPED_TRACE(s.words);
      const std::string dxf = draw(report, s.scale);
      EXPECT_EQ(dxf.find(kNotToScaleNote) != std::string::npos, s.scale == Scale::kPage);
      EXPECT_EQ(dxf.find(kTrueSizeNote) != std::string::npos, s.scale != Scale::kPage);
      const std::vector<Text> texts = texts_after_the_numbers(report, dxf);
      ASSERT_GE(texts.size(), 3u);
      // The lines' names beyond the circle, in the axes' colour: X and Y
      // where the centre is the origin, else the centre lines'.
      const std::string axis_colour = std::to_string(kAxisColourNumber);
      const bool at_origin = centre_x == 0.0 && centre_y == 0.0;
      EXPECT_EQ(texts[0].text, at_origin ? "X" : kCentreLineName);
      EXPECT_GT(texts[0].x, centre_x + radius);
      EXPECT_EQ(texts[0].y, centre_y);
      EXPECT_EQ(texts[1].text, at_origin ? "Y" : kCentreLineName);
      EXPECT_EQ(texts[1].x, centre_x);
      EXPECT_GT(texts[1].y, centre_y + radius);
      EXPECT_EQ(texts[0].colour, axis_colour);
      EXPECT_EQ(texts[1].colour, axis_colour);
      std::size_t next = 2;
      const auto text_at = [&](std::size_t i) {
        return i < texts.size() ? texts[i].text : std::string();
      };
      if (text_at(next) == kOriginLabel) ++next;
      // Then the notes: the words on the scale, the page with a unit, what
      // is left out.
      EXPECT_EQ(text_at(next++), s.words);
      if (s.scale != Scale::kPage) {
        EXPECT_TRUE(text_at(next++).starts_with("Page: "));
      }
      if (c.columns == 0 && !report.holes.empty()) {
        EXPECT_EQ(text_at(next++), kTableInReport);
      }
      if (text_at(next).starts_with(kOriginLabel)) ++next;
      const std::size_t table_from = next;

      std::vector<std::vector<std::string>> rows;
      double right_of_pattern = texts[0].x;
      for (const HoleRow& hole : report.holes)
        right_of_pattern = std::max(right_of_pattern, hole.x.value);
      for (std::size_t i = table_from; i < texts.size(); ++i) {
        const Text& text = texts[i];
        EXPECT_GT(text.x, right_of_pattern) << text.text;
        EXPECT_EQ(text.horizontal, "2") << text.text;
        if ((i - table_from) % 3 == 0) rows.emplace_back();
        rows.back().push_back(text.text);
        // The cells of one row on one baseline, left to right.
        if ((i - table_from) % 3 != 0) {
          EXPECT_EQ(text.y, texts[i - 1].y) << text.text;
          EXPECT_GT(text.x, texts[i - 1].x) << text.text;
        }
      }
      std::vector<std::vector<std::string>> expected;
      if (c.columns > 0) {
        const std::size_t per_column = (report.holes.size() + c.columns - 1) / c.columns;
        for (std::size_t i = 0; i < report.holes.size(); ++i) {
          if (i % per_column == 0) expected.push_back({"HOLE", "X", "Y"});
          const HoleRow& row = report.holes[i];
          expected.push_back({std::to_string(row.number), row.x.text, row.y.text});
        }
      }
      EXPECT_EQ(rows, expected);
    }
  }
}

TEST(DxfDrawingTest, LinearInTheHoles) {
  const std::size_t one = draw(read({.holes = 1, .radius = 5000.0})).size();
  for (int holes : {10, 100, 101, 1000, 32767}) {
    const std::size_t size =
        draw(read({.holes = static_cast<valio::cf_int_t>(holes), .radius = 5000.0}))
            .size();
    // Three texts more for each row of the table, while there is one.
    const std::size_t per_hole = holes <= static_cast<int>(kMostTableHoles) ? 1250 : 500;
    EXPECT_LE(size - one, static_cast<std::size_t>(holes - 1) * per_hole) << holes;
  }
}

// Drawings read by ezdxf and LibreCAD and kept as they were drawn: every
// build, native, cross or emulated, must give the same bytes. Remade with the
// built programs, e.g. boltcircle-plot --unit mm KESTRAMO.DAT overlap_mm.dxf.
TEST(DxfDrawingTest, TheSameBytesOnEveryPlatform) {
  for (const test_support::PinnedDrawing& c : test_support::kPinnedDrawings) {
    const std::string file = std::string(c.stem) + ".dxf";
    SCOPED_TRACE(file);
    std::ifstream in(std::string(PLOT_TESTDATA_DIR) + "/" + file, std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(draw(read(c.circle), c.scale), kept.str());
  }
}

TEST(DxfDrawingTest, NumbersBeyondTheRangeOfDoublesAreNoDrawing) {
  const std::string text = test_support::beyond_range_report();
  ReadError error;
  const std::optional<Report> report = read_report(text, error);
  ASSERT_TRUE(report) << error.message;
  for (Scale scale : {Scale::kPage, Scale::kMillimetre, Scale::kInch})
    EXPECT_FALSE(draw_dxf(*report, {scale}));
  // The widest numbers that stay in range are drawn with every digit.
  const Report widest = read({.holes = 3, .radius = 1e300, .hole_diameter = 1e300});
  const std::string dxf = draw(widest);
  const std::string half = exact_half(widest.hole_diameter.text);
  EXPECT_GT(half.size(), 300u);
  EXPECT_NE(dxf.find("\r\n 40\r\n" + half + "\r\n"), std::string::npos);
  expect_true_to_the_report(widest, dxf);
}

}  // namespace
}  // namespace plot
