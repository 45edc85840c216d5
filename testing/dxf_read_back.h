// Reads back what the tests need of an ASCII DXF file: its groups, and the
// objects of a section with their groups.
//
//   dxf_groups("  0\r\nSECTION\r\n  2\r\nHEADER\r\n...", error)
//     -> {{0, "SECTION"}, {2, "HEADER"}, ...}
//   dxf_section(groups, "ENTITIES")[0].value(10) -> "1.3097"
//   dxf_header(groups)["$INSUNITS"] -> {{70, "4"}}
//
// A group is its code, right-aligned in three columns, and its value, each on
// a line ending in CR LF; anything else is an error, naming the line.

#ifndef TESTING_DXF_READ_BACK_H_
#define TESTING_DXF_READ_BACK_H_

#include <charconv>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct DxfGroup {
  int code;
  std::string value;
};

struct DxfObject {
  std::string type;              // the value of its group 0
  std::vector<DxfGroup> groups;  // those after it

  // The value of its `nth` group `code`, from 0; "" where there is none.
  std::string value(int code, std::size_t nth = 0) const {
    for (const DxfGroup& group : groups)
      if (group.code == code && nth-- == 0) return group.value;
    return "";
  }
  std::size_t count(int code) const {
    std::size_t found = 0;
    for (const DxfGroup& group : groups) found += group.code == code ? 1 : 0;
    return found;
  }
};

// Every group of `dxf`; with `error` set (and what was read so far) where a
// line is not as above.
inline std::vector<DxfGroup> dxf_groups(std::string_view dxf, std::string& error) {
  std::vector<DxfGroup> groups;
  std::size_t line = 0;
  const auto next_line = [&](std::string_view& text) {
    const std::size_t end = dxf.find("\r\n");
    if (end == std::string_view::npos) return false;
    text = dxf.substr(0, end);
    dxf.remove_prefix(end + 2);
    ++line;
    return text.find_first_of("\r\n") == std::string_view::npos;
  };
  while (!dxf.empty()) {
    std::string_view code_text;
    std::string_view value;
    if (!next_line(code_text) || !next_line(value)) {
      error = "line " + std::to_string(line + 1) + ": no CR LF line end";
      return groups;
    }
    int code = 0;
    const std::string_view digits = code_text.substr(code_text.find_first_not_of(' '));
    const auto [end, failure] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code);
    if (code_text.size() != 3 || failure != std::errc() ||
        end != digits.data() + digits.size()) {
      error = "line " + std::to_string(line - 1) + ": no group code: \"" +
              std::string(code_text) + "\"";
      return groups;
    }
    groups.push_back({code, std::string(value)});
  }
  return groups;
}

// The objects of section `name`, each from its group 0 up to the next; none
// where there is no such section.
inline std::vector<DxfObject> dxf_section(const std::vector<DxfGroup>& groups,
                                          std::string_view name) {
  std::vector<DxfObject> objects;
  bool inside = false;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const DxfGroup& group = groups[i];
    if (!inside) {
      inside = group.code == 0 && group.value == "SECTION" && i + 1 < groups.size() &&
               groups[i + 1].code == 2 && groups[i + 1].value == name;
      i += inside ? 1 : 0;
      continue;
    }
    if (group.code == 0 && group.value == "ENDSEC") break;
    if (group.code == 0) {
      objects.push_back({group.value, {}});
    } else if (!objects.empty()) {
      objects.back().groups.push_back(group);
    }
  }
  return objects;
}

// The HEADER's variables, each with the groups after its name:
//   dxf_header(groups)["$INSUNITS"] -> {{70, "4"}}
inline std::map<std::string, std::vector<DxfGroup>> dxf_header(
    const std::vector<DxfGroup>& groups) {
  std::map<std::string, std::vector<DxfGroup>> variables;
  std::vector<DxfGroup>* current = nullptr;
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
    if (groups[i].code == 0 && groups[i].value == "SECTION" &&
        groups[i + 1].value == "HEADER") {
      for (std::size_t j = i + 2; j < groups.size(); ++j) {
        if (groups[j].code == 0) break;
        if (groups[j].code == 9) {
          current = &variables[groups[j].value];
        } else if (current != nullptr) {
          current->push_back(groups[j]);
        }
      }
      break;
    }
  }
  return variables;
}

}  // namespace test_support

#endif  // TESTING_DXF_READ_BACK_H_
