// The report's format, defined here once: the calculator writes it
// (calc/report.h), every companion reads it (report_reader.h), and the
// drawing's caption and the setup sheet show its head's lines as they are.
//
//   Kestramond specification:                    kTitle
//   Radius of bolt circle = 2.5000               kHeadLines[0]: label, number
//   Bolt hole diameter = 0.5000
//   Spacing between hole edges = 1.4134
//   Angular offset of first hole = 22.5000 deg   the number, then kDegrees
//   X offset of bolt circle center = -1.0000
//   Y offset of bolt circle center = 0.0000
//                                                a blank line
//   HOLE       ANGLE     X-COORD     Y-COORD     kColumnHeadings
//                                                a blank line
//      1     22.5000      1.3097      0.9567     one row a hole
//
// Every number has kDecimals decimals, as printf's "%.4lf" writes it; a row
// is the hole's number in kHoleNumberWidth and its angle, X and Y each in
// kCoordinateWidth, kFieldGap before each; every line ends in CR LF.

#ifndef REPORT_REPORT_FORMAT_H_
#define REPORT_REPORT_FORMAT_H_

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace reports {

inline constexpr char kTitle[] = "Kestramond specification:";
inline constexpr char kRadiusLabel[] = "Radius of bolt circle = ";
inline constexpr char kHoleDiameterLabel[] = "Bolt hole diameter = ";
inline constexpr char kSpacingLabel[] = "Spacing between hole edges = ";
inline constexpr char kAngularOffsetLabel[] = "Angular offset of first hole = ";
inline constexpr char kXOffsetLabel[] = "X offset of bolt circle center = ";
inline constexpr char kYOffsetLabel[] = "Y offset of bolt circle center = ";
// After the angular offset's number.
inline constexpr char kDegrees[] = " deg";
inline constexpr char kColumnHeadings[] = "HOLE       ANGLE     X-COORD     Y-COORD";

inline constexpr int kDecimals = 4;
inline constexpr std::size_t kHoleNumberWidth = 4;
inline constexpr std::size_t kCoordinateWidth = 10;
inline constexpr char kFieldGap[] = "  ";

// The head's numbers, in the order of their lines after the title.
enum class Head { kRadius, kHoleDiameter, kSpacing, kAngularOffset, kXOffset, kYOffset };

// Each line of the head: the label, then the number, then what follows it;
// kHeadLines[i] is the line of Head(i).
struct HeadLine {
  const char* label;
  const char* after;
};
inline constexpr HeadLine kHeadLines[] = {
    {kRadiusLabel, ""},  {kHoleDiameterLabel, ""},
    {kSpacingLabel, ""}, {kAngularOffsetLabel, kDegrees},
    {kXOffsetLabel, ""}, {kYOffsetLabel, ""},
};

static_assert(std::size(kHeadLines) == static_cast<std::size_t>(Head::kYOffset) + 1);

// A head line with `number`, the report's text of it:
//   head_line(Head::kAngularOffset, "22.5000")
//     -> "Angular offset of first hole = 22.5000 deg"
inline std::string head_line(Head which, std::string_view number) {
  const HeadLine& line = kHeadLines[static_cast<std::size_t>(which)];
  std::string text = line.label;
  return text.append(number).append(line.after);
}

}  // namespace reports

#endif  // REPORT_REPORT_FORMAT_H_
