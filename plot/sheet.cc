#include "plot/sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace plot {

double millimetres(Scale scale, double length) {
  return scale == Scale::kInch ? length * 25.4 : length;
}

double in_report_units(Scale scale, double millimetres) {
  return scale == Scale::kInch ? millimetres / 25.4 : millimetres;
}

std::string paper_text(const PaperPlace& place) {
  std::string text(place.paper->name);
  return text.append(place.landscape ? " landscape" : " portrait");
}

std::string page_line(const std::optional<PaperPlace>& paper) {
  if (!paper) return kLargerThanEveryPaper;
  std::string line = "Page: ";
  return line.append(paper_text(*paper));
}

bool mark_origin(Box& box, const Datum& datum, double character_width) {
  if (!holds_origin(box)) return false;
  datum.widen(box, character_width);
  return true;
}

LineNames line_names(double centre_x, double centre_y) {
  if (centre_x == 0.0 && centre_y == 0.0) return {"X", "Y"};
  return {kCentreLineName, kCentreLineName};
}

bool holds_origin(const Box& box) {
  return box.min_x <= 0.0 && 0.0 <= box.max_x && box.min_y <= 0.0 && 0.0 <= box.max_y;
}

std::string origin_direction(const Box& box) {
  std::string direction = box.min_y > 0.0 ? "below" : box.max_y < 0.0 ? "above" : "";
  const char* side = box.min_x > 0.0 ? "left" : box.max_x < 0.0 ? "right" : nullptr;
  if (side == nullptr) return direction;
  if (!direction.empty()) direction += " and";
  if (!direction.empty()) direction += ' ';
  return direction.append("to the ").append(side);
}

std::string origin_line(const Box& box) {
  std::string line = kOriginLabel;
  return line.append(" lies off the drawing, ").append(origin_direction(box));
}

double number_size(const std::vector<reports::HoleRow>& holes, double text_size) {
  if (holes.size() < 2) return text_size;
  const double dx = holes[1].x.value - holes[0].x.value;
  const double dy = holes[1].y.value - holes[0].y.value;
  const double neighbours = std::sqrt(dx * dx + dy * dy);
  if (!(neighbours > 0.0)) return text_size;
  const double digits = static_cast<double>(digit_count(holes.back().number));
  return std::min(text_size, 0.8 * neighbours / (kCharacterWidth * digits));
}

FieldWidths field_widths(const std::vector<reports::HoleRow>& holes, bool shown) {
  FieldWidths widths{std::char_traits<char>::length(kTableHeading), 1, 1};
  if (!shown || holes.empty()) return widths;
  widths.number = std::max(widths.number, digit_count(holes.back().number));
  for (const reports::HoleRow& hole : holes) {
    widths.x = std::max(widths.x, hole.x.text.size());
    widths.y = std::max(widths.y, hole.y.text.size());
  }
  return widths;
}

}  // namespace plot
