// What both drawings (svg_drawing.h, dxf_drawing.h) are asked for and give
// back, and how a true-size sheet is fitted to its page (paper.h):
//
//   {Scale::kInch}                  true size, on the smallest page that holds
//                                   the sheet with the table beside the pattern
//   {Scale::kMillimetre, A4}        true size on A4: the table beside the
//                                   pattern, else below it, else left out
//                                   ("X and Y of every hole: see the report")
//   {Scale::kPage}                  not to scale, 180 mm on its larger side
//
// and the work's origin, X0 Y0, which the drawing marks where it lies on the
// sheet and otherwise says where to find:
//
//   origin_direction(a box right of X0)        -> "to the left"
//   origin_direction(a box above and right)    -> "below and to the left"
//   origin_line(a box above X0)                -> "X0 Y0 lies off the drawing, below"

#ifndef PLOT_SHEET_H_
#define PLOT_SHEET_H_

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plot/paper.h"
#include "plot/pattern_box.h"
#include "plot/shop_notes.h"

namespace plot {

enum class Scale { kPage, kMillimetre, kInch };

struct SheetRequest {
  Scale scale = Scale::kPage;
  // The page to lay the sheet out for (--page), with a unit only.
  const Paper* paper = nullptr;
};

// Where the table of the holes goes, in the order tried on a named page.
enum class TablePlace { kBeside, kBelow, kLeftOut };

struct Drawing {
  enum class Fault {
    kNone,
    kBeyondRange,    // a computed number beyond the range of a double
    kPaperTooSmall,  // not on the requested page at 1:1, the table left out
  };
  std::string text;
  Fault fault = Fault::kNone;
  // With kPaperTooSmall, the smallest page that holds the sheet; nothing
  // where it is larger than every page.
  std::optional<PaperPlace> paper_needed;

  explicit operator bool() const { return fault == Fault::kNone; }

  static Drawing refused(Fault why, std::optional<PaperPlace> needed = std::nullopt) {
    Drawing drawing;
    drawing.fault = why;
    drawing.paper_needed = needed;
    return drawing;
  }
};

// A length of the report in millimetres: the same with kMillimetre, 25.4
// times with kInch (and kPage, which has no unit, as kMillimetre).
double millimetres(Scale scale, double length);

// A page's length in the report's unit.
double in_report_units(Scale scale, double millimetres);

// How the sheet is laid out and on which page.
struct SheetLayout {
  TablePlace table = TablePlace::kBeside;
  // With a unit, the page the sheet is on; nothing past A0 or without one.
  std::optional<PaperPlace> paper;
  // False where the requested page is too small even with the table left
  // out; then `paper_needed` is the smallest page that holds that sheet, or
  // nothing past A0.
  bool fits = true;
  std::optional<PaperPlace> paper_needed;
};

// The layout for `request`, given the sheet's width and height in report
// units for each place of the table (`size(place)` returning a pair):
// without a unit, the table beside and no page; with a unit and no page
// named, the table beside on the smallest page that holds it; with a page,
// the first place of the table whose sheet fits it.
template <class SheetSize>
SheetLayout lay_out(const SheetRequest& request, SheetSize size) {
  const auto in_mm = [&](TablePlace place) {
    const auto [width, height] = size(place);
    return std::pair{millimetres(request.scale, width),
                     millimetres(request.scale, height)};
  };
  SheetLayout layout;
  if (request.scale == Scale::kPage) return layout;
  if (request.paper == nullptr) {
    const auto [width, height] = in_mm(TablePlace::kBeside);
    layout.paper = smallest_paper(width, height);
    return layout;
  }
  for (const TablePlace place :
       {TablePlace::kBeside, TablePlace::kBelow, TablePlace::kLeftOut}) {
    const auto [width, height] = in_mm(place);
    layout.table = place;
    layout.paper = place_on(*request.paper, width, height);
    if (layout.paper) return layout;
  }
  const auto [width, height] = in_mm(TablePlace::kLeftOut);
  layout.fits = false;
  layout.paper_needed = smallest_paper(width, height);
  return layout;
}

// The page as it is turned: "A3 portrait", "Letter landscape".
std::string paper_text(const PaperPlace& place);

// The caption's line that names the page: "Page: A3 portrait", "Page: Letter
// landscape", or kLargerThanEveryPaper.
std::string page_line(const std::optional<PaperPlace>& paper);

constexpr std::size_t longest_page_line() {
  std::size_t longest = sizeof kLargerThanEveryPaper - 1;
  for (const Paper& paper : kPapers)
    longest = std::max(longest,
                       sizeof "Page: " - 1 + paper.name.size() + sizeof " landscape" - 1);
  return longest;
}
// As long as page_line() can be, for laying out before the page is known.
inline constexpr std::size_t kLongestPageLine = longest_page_line();

// Whether the work's origin X0 Y0 lies in `box`.
bool holds_origin(const Box& box);

// Where X0 Y0 lies from `box`, which does not hold it: "to the left",
// "above", "below and to the right"; "" where the box holds it.
std::string origin_direction(const Box& box);

// The caption's line for an origin off the drawing.
std::string origin_line(const Box& box);

// The drawings' text size as a share of the larger side of the circle and
// its holes (pattern_box.h), and the width of an average character of their
// lettering, in text heights.
inline constexpr double kTextShare = 0.04;
inline constexpr double kCharacterWidth = 0.62;

// The hole numbers' text size: the drawing's `text_size`, smaller where the
// first two holes are closer than a number is wide.
double number_size(const std::vector<reports::HoleRow>& holes, double text_size);

// From a hole's centre to the middle of its number beyond it: the hole, half
// the number's height and half its width, so that a number of any length
// clears its hole at any angle.
//   number_distance(0.25, 0.2, 8)  -> 0.25 + 0.2 * (0.5 + 0.31)  = 0.412
//   number_distance(0.25, 0.2, 12) -> 0.25 + 0.2 * (0.5 + 0.62)  = 0.474
inline double number_distance(double hole_radius, double number_size, int number) {
  return hole_radius + number_size * (0.5 + 0.5 * kCharacterWidth *
                                                static_cast<double>(digit_count(number)));
}

// The widths, in characters, of the table's fields: the heading's, or the
// widest of the rows' own text where the table is shown.
//   field_widths(the session's rows, true)  -> {4, 7, 7}   ("HOLE", "-0.0433")
//   field_widths(rows, false)               -> {4, 1, 1}
struct FieldWidths {
  std::size_t number, x, y;
};
FieldWidths field_widths(const std::vector<reports::HoleRow>& holes, bool shown);

// The label beside the datum symbol.
inline constexpr char kOriginLabel[] = "X0 Y0";

// The datum symbol at X0 Y0, sized from the drawing's text, and its label
// at its lower right, centred on (label_at, -label_at), +Y up.
struct Datum {
  explicit Datum(double text_size)
      : radius(0.5 * text_size), label_size(0.8 * text_size), label_at(0.6 * text_size) {}
  // Widens `box` to hold the symbol and its label, whose characters are
  // `character_width` of their height wide.
  void widen(Box& box, double character_width) const {
    box.add(0.0, 0.0, radius);
    box.add(label_at + character_width * label_size *
                           static_cast<double>(sizeof kOriginLabel - 1),
            -label_at, 0.6 * label_size);
  }
  double radius, label_size, label_at;
};

// Whether X0 Y0 lies in `box`, the pattern with its marks; where it does,
// `box` is widened to hold `datum` and its label, whose characters are
// `character_width` of their height wide.
bool mark_origin(Box& box, const Datum& datum, double character_width);

// The names of the lines through the circle's centre.
struct LineNames {
  std::string_view x, y;
};
//   line_names(0, 0)  -> {"X", "Y"}, the axes
//   line_names(-1, 0) -> {"CL", "CL"}, the centre lines
LineNames line_names(double centre_x, double centre_y);
// The names of the lines through the circle's centre: the axes' where the
// centre is the origin, else the centre line's.
inline constexpr char kCentreLineName[] = "CL";

}  // namespace plot

#endif  // PLOT_SHEET_H_
