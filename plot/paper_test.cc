#include "plot/paper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

namespace plot {
namespace {

TEST(PaperTest, TheSmallestPageThatHoldsTheSheetPortraitOrLandscape) {
  const struct {
    double width, height;
    const char* paper;  // nullptr: larger than A0
    bool landscape;
  } kCases[] = {
      {150, 200, "A4", false},
      {190, 277, "A4", false},    // exactly within the margins
      {277, 190, "A4", true},     // turned
      {190.1, 277, "A3", false},  // 0.1 mm too wide for A4, too long for Letter
      {195.9, 259.4, "Letter", false},
      {200, 270, "A3", false},  // too long for Letter, too wide for A4
      {280, 260, "A3", true},
      {277, 400, "A3", false},
      {250, 410, "Tabloid", false},  // 10 mm too long for A3
      {411.8, 259.4, "Tabloid", true},
      {259.4, 411.8, "Tabloid", false},
      {400, 400, "A2", false},
      {574, 821, "A1", false},
      {1169, 821, "A0", true},
      {822, 1169, nullptr, false},
      {0, 0, "A4", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const std::optional<PaperPlace> place = smallest_paper(c.width, c.height);
    if (c.paper == nullptr) {
      EXPECT_FALSE(place);
      continue;
    }
    ASSERT_TRUE(place);
    EXPECT_EQ(place->paper->name, c.paper);
    EXPECT_EQ(place->landscape, c.landscape);
    // The sheet lies within the page's margins as it is turned.
    EXPECT_LE(c.width, place->width_mm() - 2 * kPaperMarginMm);
    EXPECT_LE(c.height, place->height_mm() - 2 * kPaperMarginMm);
  }
}

TEST(PaperTest, APageByNameInAnyCase) {
  for (const Paper& paper : kPapers) {
    EXPECT_EQ(paper_named(paper.name), &paper);
    std::string lower(paper.name);
    for (char& c : lower) c = static_cast<char>(c | 0x20);
    EXPECT_EQ(paper_named(lower), &paper) << lower;
  }
  for (const std::string_view unknown : {"", "A5", "B4", "Legal", "A4 ", "A"})
    EXPECT_EQ(paper_named(unknown), nullptr) << unknown;
  // The sizes, in millimetres portrait: ISO 216 and ANSI's Letter and Tabloid.
  EXPECT_EQ(paper_named("a4")->width_mm * paper_named("a4")->height_mm, 210.0 * 297.0);
  EXPECT_DOUBLE_EQ(paper_named("letter")->width_mm, 8.5 * 25.4);
  EXPECT_DOUBLE_EQ(paper_named("tabloid")->height_mm, 17 * 25.4);
}

// The A series checked against ISO 216's own rule rather than its table: A0
// is a square metre with sides in the ratio of the square root of two, to
// the nearest millimetre; each next size is the one before halved across
// its longer side, rounded down to the millimetre.
TEST(PaperTest, TheASizesFollowFromIso216sRule) {
  double width = std::round(1000.0 / std::sqrt(std::sqrt(2.0)));
  double height = std::round(1000.0 * std::sqrt(std::sqrt(2.0)));
  for (const std::string_view name : {"A0", "A1", "A2", "A3", "A4"}) {
    SCOPED_TRACE(name);
    const Paper* paper = paper_named(name);
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->width_mm, width);
    EXPECT_EQ(paper->height_mm, height);
    const double halved = std::floor(height / 2);
    height = width;
    width = halved;
  }
}

TEST(PaperTest, APageTooSmallEitherWay) {
  const Paper& a4 = *paper_named("A4");
  EXPECT_FALSE(place_on(a4, 250, 200));
  EXPECT_FALSE(place_on(a4, 191, 278));
  ASSERT_TRUE(place_on(a4, 250, 180));
  EXPECT_TRUE(place_on(a4, 250, 180)->landscape);
}

}  // namespace
}  // namespace plot
