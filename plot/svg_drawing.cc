#include "plot/svg_drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "plot/pattern_box.h"
#include "plot/sheet.h"
#include "plot/shop_notes.h"
#include "report/report_format.h"

namespace plot {
namespace {

using reports::HoleRow;
using reports::Report;

constexpr char kLineColour[] = "#4a5568";
constexpr char kOffsetColour[] = "#2f855a";
constexpr char kInkColour[] = "#1a202c";
constexpr char kHoleEdgeColour[] = "#1a365d";
constexpr char kOverlapEdgeColour[] = "#742a2a";

constexpr double kCaptionLineHeight = 1.5;
// The table's line height in its own text sizes, and the width of a
// character of the monospace face, with a little to spare.
constexpr double kTableLineHeight = 1.3;
constexpr double kMonospaceWidth = 0.62;
// Characters between the table's fields and between its columns.
constexpr std::size_t kFieldGap = 2;
constexpr std::size_t kColumnGap = 3;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// The report's number with its sign turned: "-1.0000" <-> "1.0000".
std::string negated(std::string_view text) {
  if (text.starts_with('-')) return std::string(text.substr(1));
  std::string turned;
  turned.reserve(text.size() + 1);
  turned += '-';
  turned += text;
  return turned;
}

std::string_view unsigned_text(std::string_view text) {
  return text.starts_with('-') ? text.substr(1) : text;
}

class Svg {
 public:
  // A computed number, to ten significant digits: correctly rounded by
  // std::to_chars, so the same digits on every platform and in every locale.
  Svg& number(double value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value,
                                      std::chars_format::general, 10);
    out_.append(digits, result.ptr);
    return *this;
  }

  // A number that must keep every digit, such as half a hole diameter, which
  // halving gives exactly: the shortest text that reads back as `value`.
  Svg& exact(double value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, result.ptr);
    return *this;
  }

  Svg& operator<<(std::string_view text) {
    out_ += text;
    return *this;
  }

  Svg& operator<<(char c) {
    out_ += c;
    return *this;
  }

  Svg& operator<<(int value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, result.ptr);
    return *this;
  }

  void reserve(std::size_t size) { out_.reserve(size); }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// `text` right-aligned in `width` characters.
void pad_to(std::string& row, std::string_view text, std::size_t width) {
  row.append(width - std::min(width, text.size()), ' ').append(text);
}

// Written to ten significant digits, a view far from the origin could round
// inwards by more than its margin (half a unit at 1e9): moved out on both
// sides by more than that rounding, it still holds everything.
void widen_for_rounding(double& start, double& length) {
  const double slack = 1e-9 * std::max(std::fabs(start), std::fabs(start + length));
  start -= slack;
  length += 2 * slack + 1e-9 * length;
}

std::string hole_count_text(std::size_t holes) {
  if (holes == 0) return "No holes";
  if (holes == 1) return "1 hole";
  return std::to_string(holes) + " holes";
}

// One drawing's sheet, worked out in order (the marks round the pattern,
// the axes and the datum, the table, the caption, the sheet on its page) and
// then written a part of the picture at a time.
class SvgSheet {
 public:
  SvgSheet(const Report& of, const SheetRequest& asked)
      : report(of), request(asked), scale(asked.scale), holes(of.holes) {}

  Drawing draw() {
    place_marks();
    place_axes_and_datum();
    place_table();
    word_caption();
    if (std::optional<Drawing> refused = place_sheet()) return *refused;
    write_head();
    write_centre();
    write_axes();
    write_holes();
    write_datum();
    svg << "</g>\n";
    write_labels();
    write_caption();
    write_table();
    svg << "</svg>\n";
    Drawing drawing;
    drawing.text = svg.take();
    return drawing;
  }

 private:
  struct Sheet {
    double view_x, width, height, table_x, table_top;
  };

  void place_marks() {
    radius = std::fabs(report.radius.value);
    hole_radius = std::fabs(report.hole_diameter.value) / 2;
    centre_x = report.x_offset.value;
    centre_y = report.y_offset.value;
    overlap = std::signbit(report.spacing.value);

    // The circle and its holes set the text size; the text and the marks round
    // the holes then widen the box.
    box = pattern_box(report);
    size = box.size();
    text_size = size * kTextShare;

    // Hole numbers shrink where neighbouring holes are closer than the numbers
    // are wide.
    number_size = plot::number_size(holes, text_size);
    ring_radius = hole_radius + 0.2 * text_size;
    arrow_start = ring_radius + 0.15 * text_size;
    arrow_end = arrow_start + 1.6 * text_size;

    // The angular offset: an arc from +X to the offset's ray, and the angle
    // beyond the arc, far enough out that the text clears it.
    angle = report.angular_offset.text;
    offset = report.angular_offset.value;
    swept = std::min(std::fabs(offset), 360.0);
    ray = radius > 0.0 ? radius : 2 * text_size;
    arc_radius = radius > 0.0 ? 0.45 * radius : 1.2 * text_size;
    angle_size = 0.8 * text_size;
    angle_half_width =
        0.5 * kCharacterWidth * angle_size * static_cast<double>(angle.size() + 1);
    angle_distance = arc_radius + angle_half_width + 0.3 * text_size;

    reach = radius + std::max(number_distance(hole_radius, number_size,
                                              holes.empty() ? 0 : holes.back().number) +
                                  0.6 * number_size,
                              1.25 * hole_radius + arrow_end);
    box.add(centre_x, centre_y, reach - radius);
    if (swept > 0.0) box.add(centre_x, centre_y, angle_distance + angle_half_width);
    for (const HoleRow& hole : holes)
      box.add(hole.x.value, hole.y.value,
              number_distance(hole_radius, number_size, hole.number) + 0.6 * number_size);
  }

  void place_axes_and_datum() {
    // The axes through the centre, out past the circle's numbers and marks to
    // an arrow head, with their names beyond it.
    axis_end = reach + 0.6 * text_size;
    // The lines' names: the axes' where the centre is the origin, else the
    // centre line's, which are not the axes. The name along X clears the
    // arrow head however long it is.
    names = line_names(centre_x, centre_y);
    axis_name = axis_end + 0.6 * text_size;
    x_name_at = axis_end + 0.3 * text_size +
                0.5 * kCharacterWidth * text_size * static_cast<double>(names.x.size());
    // The names stand beyond the positive ends alone.
    box.add(centre_x, centre_y, axis_end);
    box.add(centre_x + x_name_at, centre_y,
            0.5 * kCharacterWidth * text_size * static_cast<double>(names.x.size()) +
                0.5 * text_size);
    box.add(centre_x, centre_y + axis_name, 0.5 * text_size);

    // The work's origin, marked where it lies among all that: a circle with
    // two quarters filled, labelled at its lower right.
    datum = Datum(text_size);
    origin_on_drawing = mark_origin(box, datum, kCharacterWidth);
  }

  void place_table() {
    // The table of the holes, to the right of everything above: each row the
    // report's own number, X and Y, right aligned in monospace.
    table = table_shape(holes.size());
    table_size = kTableTextShare * text_size;
    const FieldWidths widths = field_widths(holes, table.columns > 0);
    number_width = widths.number;
    x_width = widths.x;
    y_width = widths.y;
    row_characters = number_width + kFieldGap + x_width + kFieldGap + y_width;
    column_width =
        kMonospaceWidth * table_size * static_cast<double>(row_characters + kColumnGap);
    table_width = table.columns == 0 ? 0.0
                                     : static_cast<double>(table.columns) * column_width -
                                           kMonospaceWidth * table_size *
                                               static_cast<double>(kColumnGap);
    table_height = table.columns == 0 ? 0.0
                                      : kTableLineHeight * table_size *
                                                static_cast<double>(table.rows + 1) +
                                            0.4 * table_size;
    table_gap = table.columns == 0 ? 0.0 : 1.5 * text_size;
  }

  void word_caption() {
    caption = {
        reports::head_line(reports::Head::kRadius, report.radius.text),
        reports::head_line(reports::Head::kHoleDiameter, report.hole_diameter.text),
        reports::head_line(reports::Head::kSpacing, report.spacing.text),
        reports::head_line(reports::Head::kAngularOffset, report.angular_offset.text),
        "Center of bolt circle = (" + report.x_offset.text + ", " + report.y_offset.text +
            ")",
        hole_count_text(holes.size()),
    };
    // Where the table is left out, a line says so here.
    table_note_at = caption.size();
    if (!holes.empty() && table.columns == 0) caption.emplace_back(kTableInReport);
    if (!origin_on_drawing) caption.push_back(origin_line(box));
    true_size = scale != Scale::kPage;
    caption.emplace_back(true_size ? kTrueSizeNote : kNotToScaleNote);
    // The page's line under it, named once the page is known.
    page_line_at = caption.size();
    if (true_size) caption.emplace_back(kLongestPageLine, ' ');
    if (overlap) caption.emplace_back("HOLES WILL OVERLAP");
    longest = 0;
    for (const std::string& line : caption) longest = std::max(longest, line.size());

    // With a unit, a scale bar of a round length under the caption, at most
    // half the pattern's size, and its length and unit beside it.
    bar_length = 0.0;
    if (true_size) {
      const std::string length = round_length(size / 2);
      if (!length.empty()) {
        std::from_chars(length.data(), length.data() + length.size(), bar_length);
        bar_label = length + (scale == Scale::kMillimetre ? " mm" : " in");
      }
    }
    bar_height = 0.3 * text_size;
    bar_label_gap = 0.5 * text_size;
    bar_width = bar_label.empty() ? 0.0
                                  : bar_length + bar_label_gap +
                                        kCharacterWidth * text_size *
                                            static_cast<double>(bar_label.size());
  }

  std::optional<Drawing> place_sheet() {
    // The sheet with the table beside the caption and the pattern, below
    // them, or left out with a line in the caption that says so.
    margin = 0.5 * text_size;
    view_y = -box.max_y - margin;
    const SheetLayout layout = lay_out(request, [&](TablePlace place) {
      const Sheet sheet = sheet_for(place);
      return std::pair{sheet.width, sheet.height};
    });
    if (!layout.fits)
      return Drawing::refused(Drawing::Fault::kPaperTooSmall, layout.paper_needed);
    laid_out = sheet_for(layout.table);
    note_line = page_line_at - 1;
    if (layout.table == TablePlace::kLeftOut && table.columns > 0) {
      table = TableShape{};
      caption.insert(caption.begin() + static_cast<std::ptrdiff_t>(table_note_at),
                     kTableInReport);
      ++note_line;
    }
    if (true_size) caption[note_line + 1] = page_line(layout.paper);
    view_x = laid_out.view_x;
    view_width = laid_out.width;
    view_height = laid_out.height;
    table_x = laid_out.table_x;

    // On a page, the sheet in its middle, and the picture as large as the page.
    picture_x = view_x;
    picture_y = view_y;
    picture_width = view_width;
    picture_height = view_height;
    if (layout.paper) {
      picture_width = in_report_units(scale, layout.paper->width_mm());
      picture_height = in_report_units(scale, layout.paper->height_mm());
      picture_x -= (picture_width - view_width) / 2;
      picture_y -= (picture_height - view_height) / 2;
    } else {
      widen_for_rounding(picture_x, picture_width);
      widen_for_rounding(picture_y, picture_height);
    }
    if (!std::isfinite(view_x + view_y + view_width + view_height + picture_x +
                       picture_y))
      return Drawing::refused(Drawing::Fault::kBeyondRange);
    return std::nullopt;
  }

  // The sheet with the table at `place`.
  Sheet sheet_for(TablePlace place) const {
    const bool table_shown = table.columns > 0 && place != TablePlace::kLeftOut;
    const bool noted = table.columns > 0 && !table_shown;
    const std::size_t longest_line =
        std::max(longest, noted ? sizeof kTableInReport - 1 : std::size_t{0});
    const double caption_width = std::max(
        kCharacterWidth * text_size * static_cast<double>(longest_line), bar_width);
    const double caption_height = kCaptionLineHeight * text_size *
                                  static_cast<double>(caption.size() + (noted ? 1 : 0) +
                                                      (bar_label.empty() ? 0 : 1));
    const double shown_width = table_shown ? table_width : 0.0;
    const double shown_height = table_shown ? table_height : 0.0;
    const double gap = table_shown ? table_gap : 0.0;
    Sheet sheet{};
    if (place == TablePlace::kBelow) {
      const double content_width = std::max({box.width(), caption_width, shown_width});
      sheet.view_x = box.min_x - (content_width - box.width()) / 2 - margin;
      sheet.width = content_width + 2 * margin;
      sheet.height = box.height() + caption_height + gap + shown_height + 2 * margin;
      sheet.table_x = sheet.view_x + margin;
      sheet.table_top = view_y + margin + box.height() + caption_height + gap;
    } else {
      const double content_width = std::max(box.width(), caption_width);
      sheet.view_x = box.min_x - (content_width - box.width()) / 2 - margin;
      sheet.width = content_width + gap + shown_width + 2 * margin;
      sheet.height = std::max(box.height() + caption_height, shown_height) + 2 * margin;
      sheet.table_x = sheet.view_x + margin + content_width + gap;
      sheet.table_top = view_y + margin;
    }
    return sheet;
  }

  void write_head() {
    svg.reserve(1024 + 160 * holes.size());
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    Svg view;
    view.number(picture_width);
    const std::string view_width_text = view.take();
    view.number(picture_height);
    const std::string view_height_text = view.take();
    switch (scale) {
      case Scale::kMillimetre:
      case Scale::kInch: {
        const std::string_view unit = scale == Scale::kMillimetre ? "mm" : "in";
        svg << " width=\"" << view_width_text << unit << "\" height=\""
            << view_height_text << unit << '"';
        break;
      }
      case Scale::kPage: {
        const double page = kPageSizeMm / std::max(picture_width, picture_height);
        svg << " width=\"";
        svg.number(picture_width * page) << "mm\" height=\"";
        svg.number(picture_height * page) << "mm\"";
        break;
      }
    }
    svg << " viewBox=\"";
    svg.number(picture_x) << " ";
    svg.number(picture_y) << " " << view_width_text << " " << view_height_text << "\">\n";
    svg << "<title>Bolt circle: " << hole_count_text(holes.size()) << "</title>\n";
    svg << "<rect x=\"";
    svg.number(picture_x) << "\" y=\"";
    svg.number(picture_y) << "\" width=\"" << view_width_text << "\" height=\""
                          << view_height_text << "\" fill=\"" << kBackgroundColour
                          << "\"/>\n";
  }

  void write_centre() {
    // Everything placed in report units, +Y up.
    line_width = 0.06 * text_size;
    svg << "<g id=\"drawing\" transform=\"scale(1,-1)\" fill=\"none\" stroke-width=\"";
    svg.number(line_width) << "\" stroke-linecap=\"round\">\n";

    // The circle, its centre and the angular offset, about the centre.
    svg << "<g id=\"centre\" transform=\"translate(" << report.x_offset.text << " "
        << report.y_offset.text << ")\" stroke=\"" << kLineColour << "\">\n";
    svg << "<circle id=\"bolt-circle\" r=\"" << unsigned_text(report.radius.text)
        << "\" stroke-dasharray=\"";
    svg.number(0.5 * text_size) << " ";
    svg.number(0.3 * text_size) << "\"/>\n";
    const double cross = 0.8 * text_size;
    svg << "<path id=\"crosshairs\" d=\"M ";
    svg.number(-cross) << " 0 H ";
    svg.number(cross) << " M 0 ";
    svg.number(-cross) << " V ";
    svg.number(cross) << "\"/>\n";
    svg << "<g id=\"angular-offset\" stroke=\"" << kOffsetColour << "\">\n";
    svg << "<path d=\"M 0 0 H ";
    svg.number(ray) << "\"/>\n";
    svg << "<path d=\"M 0 0 H ";
    svg.number(ray) << "\" transform=\"rotate(" << angle << ")\"/>\n";
    // The arc from +X to the offset: the first dash of a circle, whose outline
    // starts at +X and runs towards +Y, as long as the arc.
    if (swept > 0.0) {
      svg << "<circle r=\"";
      svg.number(arc_radius) << "\"";
      if (swept < 360.0) {
        svg << " stroke-dasharray=\"";
        svg.number(arc_radius * swept * kRadiansPerDegree) << " ";
        svg.number(8 * arc_radius) << "\"";
        if (offset < 0.0) svg << " transform=\"rotate(" << angle << ")\"";
      }
      svg << "/>\n";
    }
    svg << "</g>\n</g>\n";
  }

  void write_axes() {
    // The axes, thin and dash-dotted in a colour of their own, under the holes.
    const double head_length = 0.5 * text_size;
    const double head_wing = 0.18 * text_size;
    svg << "<g id=\"axes\" transform=\"translate(" << report.x_offset.text << " "
        << report.y_offset.text << ")\" stroke=\"" << kAxisColour << "\" stroke-width=\"";
    svg.number(0.5 * line_width) << "\">\n";
    svg << "<path stroke-dasharray=\"";
    svg.number(0.8 * text_size) << " ";
    svg.number(0.2 * text_size) << " ";
    svg.number(0.1 * text_size) << " ";
    svg.number(0.2 * text_size) << "\" d=\"M ";
    svg.number(-axis_end) << " 0 H ";
    svg.number(axis_end - head_length) << " M 0 ";
    svg.number(-axis_end) << " V ";
    svg.number(axis_end - head_length) << "\"/>\n";
    svg << "<path fill=\"" << kAxisColour << "\" d=\"M ";
    svg.number(axis_end) << " 0 L ";
    svg.number(axis_end - head_length) << " ";
    svg.number(head_wing) << " V ";
    svg.number(-head_wing) << " Z M 0 ";
    svg.number(axis_end) << " L ";
    svg.number(head_wing) << " ";
    svg.number(axis_end - head_length) << " H ";
    svg.number(-head_wing) << " Z\"/>\n";
    svg << "</g>\n";
  }

  void write_holes() {
    // The holes.
    svg << "<g id=\"holes\" fill=\"" << (overlap ? kOverlapColour : kHoleColour)
        << "\" stroke=\"" << (overlap ? kOverlapEdgeColour : kHoleEdgeColour)
        << "\" stroke-width=\"";
    svg.number(0.5 * line_width) << "\">\n";
    Svg half;
    half.exact(hole_radius);
    const std::string hole_radius_text = half.take();
    for (const HoleRow& hole : holes) {
      svg << "<circle id=\"hole-" << hole.number << "\" cx=\"" << hole.x.text
          << "\" cy=\"" << hole.y.text << "\" r=\"" << hole_radius_text << "\"/>\n";
    }
    svg << "</g>\n";

    // Hole 1: a ring, and an arrow along the circle towards hole 2.
    if (!holes.empty()) {
      const HoleRow& first = holes.front();
      svg << "<g id=\"first-hole\" transform=\"translate(" << report.x_offset.text << " "
          << report.y_offset.text << ") rotate(" << first.angle.text << ") translate("
          << report.radius.text << " 0)\" stroke=\"" << kInkColour << "\">\n";
      svg << "<circle r=\"";
      svg.number(ring_radius) << "\"/>\n";
      if (radius > 0.0) {
        const bool increasing =
            holes.size() < 2 || holes[1].angle.value >= first.angle.value;
        const double way =
            (std::signbit(report.radius.value) ? -1.0 : 1.0) * (increasing ? 1.0 : -1.0);
        const double wing = 0.3 * text_size;
        const double back = way * (arrow_end - 0.5 * text_size);
        svg << "<path id=\"numbering\" d=\"M 0 ";
        svg.number(way * arrow_start) << " V ";
        svg.number(way * arrow_end) << " M ";
        svg.number(-wing) << " ";
        svg.number(back) << " L 0 ";
        svg.number(way * arrow_end) << " L ";
        svg.number(wing) << " ";
        svg.number(back) << "\"/>\n";
      }
      svg << "</g>\n";
    }
  }

  void write_datum() {
    // The work's origin over everything: a white disc, its outline, and the
    // quarters towards +X +Y and -X -Y filled.
    if (origin_on_drawing) {
      Svg radius_text;
      radius_text.number(datum.radius);
      const std::string r = radius_text.take();
      svg << "<g id=\"origin\" stroke=\"" << kInkColour << "\">\n<circle r=\"" << r
          << "\" fill=\"" << kBackgroundColour << "\"/>\n<path fill=\"" << kInkColour
          << "\" d=\"M 0 0 H " << r << " A " << r << ' ' << r << " 0 0 1 0 " << r
          << " Z M 0 0 H -" << r << " A " << r << ' ' << r << " 0 0 1 0 -" << r
          << " Z\"/>\n</g>\n";
    }
  }

  void write_labels() {
    // Upright text, in the view's own coordinates (+Y down).
    svg << "<g id=\"numbers\" font-family=\"sans-serif\" font-size=\"";
    svg.number(number_size) << "\" text-anchor=\"middle\" dominant-baseline=\"central\" "
                               "fill=\""
                            << kInkColour << "\">\n";
    // Each number beyond its hole, away from the centre: turned to the hole's
    // angle, moved out, and turned back upright.
    const double outwards =
        std::signbit(report.radius.value) && radius > 0.0 ? -1.0 : 1.0;
    for (const HoleRow& hole : holes) {
      svg << "<text transform=\"translate(" << hole.x.text << " " << negated(hole.y.text)
          << ") rotate(" << negated(hole.angle.text) << ") translate(";
      svg.number(outwards * number_distance(hole_radius, number_size, hole.number))
          << " 0) rotate(" << hole.angle.text << ")\">" << hole.number << "</text>\n";
    }
    svg << "</g>\n";

    if (swept > 0.0) {
      const double middle = std::copysign(swept, offset) / 2;
      svg << "<text id=\"offset-angle\" font-family=\"sans-serif\" font-size=\"";
      svg.number(angle_size) << "\" text-anchor=\"middle\" "
                                "dominant-baseline=\"central\" fill=\""
                             << kOffsetColour << "\" transform=\"translate("
                             << report.x_offset.text << " "
                             << negated(report.y_offset.text) << ") rotate(";
      svg.exact(-middle) << ") translate(";
      svg.number(angle_distance) << " 0) rotate(";
      svg.exact(middle) << ")\">" << angle << "\xC2\xB0</text>\n";
    }

    // The lines' names beyond their arrow heads.
    svg << "<g id=\"axis-names\" font-family=\"sans-serif\" font-size=\"";
    svg.number(text_size)
        << "\" text-anchor=\"middle\" dominant-baseline=\"central\" fill=\""
        << kAxisColour << "\">\n<text id=\"x-axis\" x=\"";
    svg.number(centre_x + x_name_at) << "\" y=\"";
    svg.number(0.0 - centre_y) << "\">" << names.x << "</text>\n<text id=\"y-axis\" x=\"";
    svg.number(centre_x) << "\" y=\"";
    svg.number(0.0 - centre_y - axis_name) << "\">" << names.y << "</text>\n</g>\n";

    if (origin_on_drawing) {
      svg << "<text id=\"origin-label\" font-family=\"sans-serif\" font-size=\"";
      svg.number(datum.label_size)
          << "\" dominant-baseline=\"central\" fill=\"" << kInkColour << "\" x=\"";
      svg.number(datum.label_at) << "\" y=\"";
      svg.number(datum.label_at) << "\">" << kOriginLabel << "</text>\n";
    }
  }

  void write_caption() {
    svg << "<g id=\"caption\" font-family=\"sans-serif\" font-size=\"";
    svg.number(text_size) << "\" fill=\"" << kInkColour << "\">\n";
    double line_y = -box.min_y + margin;
    for (std::size_t i = 0; i < caption.size(); ++i) {
      line_y += kCaptionLineHeight * text_size;
      svg << "<text x=\"";
      svg.number(view_x + margin) << "\" y=\"";
      svg.number(line_y - 0.4 * text_size) << "\"";
      if (i == note_line) svg << " id=\"scale-note\" font-weight=\"bold\"";
      if (true_size && i == note_line + 1) svg << " id=\"page\"";
      if (!origin_on_drawing && caption[i].starts_with(kOriginLabel))
        svg << " id=\"origin-off\"";
      if (caption[i] == kTableInReport) svg << " id=\"table-left-out\"";
      if (overlap && i + 1 == caption.size())
        svg << " id=\"overlap\" fill=\"" << kOverlapColour << "\" font-weight=\"bold\"";
      svg << ">" << caption[i] << "</text>\n";
    }
    if (!bar_label.empty()) {
      line_y += kCaptionLineHeight * text_size;
      const double bar_y = line_y - 0.4 * text_size - 0.5 * text_size;
      svg << "<rect id=\"scale-bar\" x=\"";
      svg.number(view_x + margin) << "\" y=\"";
      svg.number(bar_y - bar_height / 2) << "\" width=\"";
      svg.exact(bar_length) << "\" height=\"";
      svg.number(bar_height) << "\" fill=\"" << kScaleBarColour << "\"/>\n";
      svg << "<text id=\"scale-length\" x=\"";
      svg.number(view_x + margin + bar_length + bar_label_gap) << "\" y=\"";
      svg.number(bar_y) << "\" dominant-baseline=\"central\">" << bar_label
                        << "</text>\n";
    }
    svg << "</g>\n";
  }

  void write_table() {
    if (table.columns > 0) {
      svg << "<g id=\"hole-table\" font-family=\"monospace\" font-size=\"";
      svg.number(table_size) << "\" fill=\"" << kInkColour << "\">\n";
      const double top = laid_out.table_top + table_size;
      const double line = kTableLineHeight * table_size;
      std::string row;
      for (std::size_t column = 0; column < table.columns; ++column) {
        Svg x;
        x.number(table_x + static_cast<double>(column) * column_width);
        const std::string x_text = x.take();
        row.clear();
        pad_to(row, kTableHeading, number_width);
        row.append(kFieldGap, ' ');
        pad_to(row, "X", x_width);
        row.append(kFieldGap, ' ');
        pad_to(row, "Y", y_width);
        svg << "<text xml:space=\"preserve\" x=\"" << x_text << "\" y=\"";
        svg.number(top) << "\" font-weight=\"bold\">" << row << "</text>\n";
        const std::size_t first = column * table.rows;
        const std::size_t last = std::min(holes.size(), first + table.rows);
        for (std::size_t i = first; i < last; ++i) {
          const HoleRow& hole = holes[i];
          char number_text[8];
          const auto end =
              std::to_chars(number_text, number_text + sizeof number_text, hole.number)
                  .ptr;
          row.clear();
          pad_to(
              row,
              std::string_view(number_text, static_cast<std::size_t>(end - number_text)),
              number_width);
          row.append(kFieldGap, ' ');
          pad_to(row, hole.x.text, x_width);
          row.append(kFieldGap, ' ');
          pad_to(row, hole.y.text, y_width);
          svg << "<text xml:space=\"preserve\" x=\"" << x_text << "\" y=\"";
          svg.number(top + static_cast<double>(i - first + 1) * line)
              << "\">" << row << "</text>\n";
        }
      }
      svg << "</g>\n";
    }
  }

  const Report& report;
  const SheetRequest& request;
  const Scale scale;
  const std::vector<HoleRow>& holes;
  double radius = 0.0;
  double hole_radius = 0.0;
  double centre_x = 0.0;
  double centre_y = 0.0;
  bool overlap = false;
  Box box{};
  double size = 0.0;
  double text_size = 0.0;
  double number_size = 0.0;
  double ring_radius = 0.0;
  double arrow_start = 0.0;
  double arrow_end = 0.0;
  std::string_view angle;
  double offset = 0.0;
  double swept = 0.0;
  double ray = 0.0;
  double arc_radius = 0.0;
  double angle_size = 0.0;
  double angle_half_width = 0.0;
  double angle_distance = 0.0;
  double reach = 0.0;
  double axis_end = 0.0;
  LineNames names;
  double axis_name = 0.0;
  double x_name_at = 0.0;
  bool origin_on_drawing = false;
  Datum datum{0.0};
  TableShape table;
  double table_size = 0.0;
  std::size_t number_width = 0;
  std::size_t x_width = 0;
  std::size_t y_width = 0;
  std::size_t row_characters = 0;
  double column_width = 0.0;
  double table_width = 0.0;
  double table_height = 0.0;
  double table_gap = 0.0;
  std::vector<std::string> caption;
  std::size_t table_note_at = 0;
  bool true_size = false;
  std::size_t page_line_at = 0;
  std::size_t longest = 0;
  std::string bar_label;
  double bar_length = 0.0;
  double bar_height = 0.0;
  double bar_label_gap = 0.0;
  double bar_width = 0.0;
  double margin = 0.0;
  double view_y = 0.0;
  Sheet laid_out{};
  std::size_t note_line = 0;
  double view_x = 0.0;
  double view_width = 0.0;
  double view_height = 0.0;
  double table_x = 0.0;
  double picture_x = 0.0;
  double picture_y = 0.0;
  double picture_width = 0.0;
  double picture_height = 0.0;
  double line_width = 0.0;
  Svg svg;
};

}  // namespace

Drawing draw_svg(const Report& report, const SheetRequest& request) {
  return SvgSheet(report, request).draw();
}

}  // namespace plot
