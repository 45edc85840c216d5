// The drawings kept in plot/testdata/ that every build, native, cross or
// emulated, must draw to the same bytes, and a report whose drawing reaches
// beyond the range of doubles: for the tests of both drawings.
//
//   for (const PinnedDrawing& c : kPinnedDrawings) ... c.stem + ".svg", ".dxf"
//   beyond_range_report()  -> a report of radius 1e308 about x = 1e308

#ifndef TESTING_PINNED_DRAWINGS_H_
#define TESTING_PINNED_DRAWINGS_H_

#include <string>

#include "calc/geometry.h"
#include "plot/sheet.h"
#include "testing/test_reports.h"

namespace test_support {

struct PinnedDrawing {
  const char* stem;  // the file's name without its extension
  calc::BoltCircle circle;
  plot::Scale scale;
};

// Remade with the built programs, e.g.
// boltcircle-plot --unit mm KESTRAMO.DAT overlap_mm.svg.
inline const PinnedDrawing kPinnedDrawings[] = {
    {"session", kSession, plot::Scale::kPage},
    {"overlap_mm",
     {.holes = 6, .radius = 1.0, .hole_diameter = 1.5},
     plot::Scale::kMillimetre},
    {"negative_offset_in",
     {.holes = 5,
      .radius = 10.0,
      .hole_diameter = 1.0,
      .angular_offset = -40.0,
      .x_offset = 3.0,
      .y_offset = 2.0},
     plot::Scale::kInch},
};

// Two holes on a circle of radius 1e308 about x = 1e308, which reaches
// x = 2e308: beyond every double.
inline std::string beyond_range_report() {
  std::string huge(1, '1');
  huge.append(308, '0').append(".0000");
  std::string text = report_text({.holes = 2});
  text = replaced(text, "circle = 1.0000", "circle = " + huge);
  return replaced(text, "X offset of bolt circle center = 0.0000",
                  "X offset of bolt circle center = " + huge);
}

}  // namespace test_support

#endif  // TESTING_PINNED_DRAWINGS_H_
