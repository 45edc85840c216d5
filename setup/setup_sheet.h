// The setup sheet of a report: what a machinist needs at a manual mill, a
// rotary table or a dividing head to make the report's holes, one row per
// hole in the report's order, in sections:
//
//   boltcircle-setup 1.0.0: setup sheet of 8 holes
//   Radius of bolt circle = 2.5000
//   ...
//   POSITIONS AND MOVES
//   ...
//   HOLE     X-COORD     Y-COORD      MOVE X      MOVE Y
//
//      1      1.3097      0.9567      1.3097      0.9567
//      2     -0.0433      2.3097     -1.3530      1.3530
//   ...
//   CHORDS AND CALIPER READINGS
//   ...
//   HOLE    TO       CHORD       OUTER       INNER
//
//      1     2      1.9134      2.4134      1.4134
//   ...
//   ROTARY TABLE 40:1                                   (with a worm ratio)
//   ...
//   HOLE  FROM HOLE 1        MOVE   TURNS  REST ON THE DIAL
//
//      1       0.0000
//      2      45.0000     45.0000       5  0 deg 00' 00.0"
//   ...
//   DIVIDING HEAD 40:1, PLATE CIRCLES 15 16 17 18 19 20   (with index plates)
//   ...
//   HOLE  CRANK TURNS   TURNS   HOLES  CIRCLE
//
//      1
//      2            5       5       0      15
//
// Positions are the report's text; moves, table angles and caliper readings
// are differences and sums of the report's numbers in exact decimal; the
// chord is rounded to four decimals (chord.h) and the dial to a tenth of a
// second (indexing.h). Indexing takes each move as one step of 360/n degrees
// between the n holes, exactly, where the printed angles agree with it to
// their rounding, and the printed difference otherwise (marked "*"). Lines
// end as the report's do (Report::line_end). A report without holes gives
// its head and a line that says so.

#ifndef SETUP_SETUP_SHEET_H_
#define SETUP_SETUP_SHEET_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/report_reader.h"

namespace setup {

// The ratio of a dividing head where none is given.
inline constexpr std::uint32_t kDefaultHeadRatio = 40;

struct SheetOptions {
  // The rotary table's worm ratio: its section, and the dividing head's ratio.
  std::optional<std::uint32_t> rotary = std::nullopt;
  // The index plates' hole circles, for the dividing head's section; none:
  // no such section.
  std::vector<std::uint32_t> plates = {};
};

// The sheet of `report`; `version` goes into its first line.
std::string write_sheet(const reports::Report& report, const SheetOptions& options,
                        const char* version);

}  // namespace setup

#endif  // SETUP_SETUP_SHEET_H_
