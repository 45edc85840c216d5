// Reads back what the tests need of a drawing: elements and their attributes.
//
//   elements(svg, "circle")[0].attributes["cx"] -> "1.3097"
//   view_box(svg) -> {x, y, width, height}
//   table_rows(svg) -> {{"HOLE", "X", "Y"}, {"1", "1.3097", "0.9567"}, ...}

#ifndef TESTING_SVG_READ_BACK_H_
#define TESTING_SVG_READ_BACK_H_

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct Element {
  std::size_t position;  // of its "<" in the text
  std::map<std::string, std::string> attributes;
  std::string text;  // up to the next "<", for <text>
};

// Every element `<name ...>` of `svg`, in order.
inline std::vector<Element> elements(std::string_view svg, std::string_view name) {
  std::vector<Element> found;
  std::string opening = "<";
  opening.append(name).append(" ");
  for (std::size_t at = svg.find(opening); at != std::string_view::npos;
       at = svg.find(opening, at + 1)) {
    Element element{at, {}, {}};
    const std::size_t end = svg.find('>', at);
    std::string_view tag = svg.substr(at + opening.size(), end - at - opening.size());
    for (;;) {
      const std::size_t equals = tag.find("=\"");
      if (equals == std::string_view::npos) break;
      const std::size_t close = tag.find('"', equals + 2);
      std::string_view key = tag.substr(0, equals);
      while (!key.empty() && key.front() == ' ') key.remove_prefix(1);
      element.attributes[std::string(key)] =
          std::string(tag.substr(equals + 2, close - equals - 2));
      tag.remove_prefix(close + 1);
    }
    const std::size_t next = std::min(svg.find('<', end), svg.size());
    element.text = std::string(svg.substr(end + 1, next - end - 1));
    found.push_back(std::move(element));
  }
  return found;
}

// The element of `name` whose id is `id`; an empty one when there is none.
inline Element element_by_id(std::string_view svg, std::string_view name,
                             const std::string& id) {
  for (Element& element : elements(svg, name))
    if (element.attributes["id"] == id) return element;
  return {};
}

struct ViewBox {
  double x = 0, y = 0, width = 0, height = 0;
};

// The number at the start of `text`, in any locale; NaN for none.
inline double number(std::string_view text, std::size_t* used = nullptr) {
  double value = std::numeric_limits<double>::quiet_NaN();
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (used != nullptr) *used = static_cast<std::size_t>(result.ptr - text.data());
  return value;
}

inline ViewBox view_box(std::string_view svg) {
  Element root = elements(svg, "svg").at(0);
  ViewBox box;
  std::string_view rest = root.attributes["viewBox"];
  double* const parts[] = {&box.x, &box.y, &box.width, &box.height};
  for (double* part : parts) {
    std::size_t used = 0;
    *part = number(rest, &used);
    rest.remove_prefix(std::min(rest.size(), used + 1));
  }
  return box;
}

// The words of each <text> in the group with id `group`, split at blanks, in
// order; none where there is no such group.
inline std::vector<std::vector<std::string>> table_rows(
    std::string_view svg, std::string_view group = "hole-table") {
  std::vector<std::vector<std::string>> rows;
  const std::string opening = "<g id=\"" + std::string(group) + "\"";
  const std::size_t start = svg.find(opening);
  if (start == std::string_view::npos) return rows;
  const std::size_t end = svg.find("</g>", start);
  for (const Element& text : elements(svg, "text")) {
    if (text.position < start || text.position > end) continue;
    std::vector<std::string>& words = rows.emplace_back();
    std::string_view rest = text.text;
    for (;;) {
      const std::size_t first = rest.find_first_not_of(' ');
      if (first == std::string_view::npos) break;
      rest.remove_prefix(first);
      const std::size_t blank = std::min(rest.find(' '), rest.size());
      words.emplace_back(rest.substr(0, blank));
      rest.remove_prefix(blank);
    }
  }
  return rows;
}

}  // namespace test_support

#endif  // TESTING_SVG_READ_BACK_H_
