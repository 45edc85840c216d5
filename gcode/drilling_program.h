// The drilling program of a report: an RS274/NGC program that drills the
// report's holes in the report's order, every X and Y the report's own text.
//
//   write_program(report of the README's session,      (lengths in 1/10000)
//                 {.unit = kInch, .cycle = kG81, .depth = -3'000,
//                  .retract = 1'000, .clearance = 5'000, .feed = 50'000}, "1.0.0")
//   ->
//   %
//   (boltcircle-gcode 1.0.0: 8 holes drilled with G81, in inches)
//   (radius of bolt circle 2.5000)
//   (bolt hole diameter 0.5000)
//   (spacing between hole edges 1.4134)
//   (angular offset of first hole 22.5000 deg)
//   (X offset of bolt circle center -1.0000)
//   (Y offset of bolt circle center 0.0000)
//   (depth -0.3000 retract 0.1000 clearance 0.5000 feed 5.0000)
//   G17 G90 G94 G54 G20
//   G0 Z0.5000
//   G98 G81 X1.3097 Y0.9567 Z-0.3000 R0.1000 F5.0000 (hole 1)
//   X-0.0433 Y2.3097 (hole 2)
//   ...
//   X1.3097 Y-0.9567 (hole 8)
//   G80
//   G0 Z0.5000
//   M5
//   M30
//   %
//
// The canned cycles G81 (drill), G83 (peck drill, with Q the peck) and G73
// (chip break, with Q) write the cycle's words in full on the first hole and
// X and Y alone on the others, with G98 so that the tool returns to the
// clearance between holes, and G80 after the last. --cycle moves writes each
// hole as plain moves, for controllers that run no canned cycles, without
// G98 and G80:
//   G0 X1.3097 Y0.9567 (hole 1)
//   G0 Z0.1000
//   G1 Z-0.3000 F5.0000
//   G0 Z0.5000
// A tool (T3 M6, then G43 H3), a spindle speed (S1200 M3, without trailing
// zeros) and coolant (M8) come after the units line in that order, when
// asked for; M9 before M5 at the end with coolant. Lines end in LF; none is
// longer than kLongestLine.
//
// Comments hold only text of this program's own and the report's numbers,
// which the report's reader has checked to be digits, a point and a minus
// sign: nothing from outside can close a comment or open another. A number
// of the report's head wider than kWidestShownNumber characters (some 95
// digits before the point) is shown as "about 1.2346e+300", to keep the line
// short; the holes' coordinates in the program are always the report's text.
//
// Failures (ProgramError):
//   a hole whose X or Y has a magnitude of 1e6 or more:
//       kCoordinateTooLarge, with its number: "hole 3: X 1000000.0000 is
//       1000000 or more in magnitude, beyond any machine"
//   a report without holes: kNoHoles
// check_options says what is wrong with options before any program is made:
//   the depth not below the retract plane, the retract plane above the
//   clearance, a peck for g83 or g73 missing or not above zero, a peck for
//   another cycle, a feed or speed not above zero, a tool outside 1..99999.

#ifndef GCODE_DRILLING_PROGRAM_H_
#define GCODE_DRILLING_PROGRAM_H_

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "gcode/option_number.h"
#include "report/report_reader.h"

namespace gcode {

enum class Unit { kMillimetre, kInch };
enum class Cycle { kG81, kG83, kG73, kMoves };

struct DrillingOptions {
  Unit unit = Unit::kMillimetre;
  Cycle cycle = Cycle::kG81;
  TenThousandths depth = 0;      // Z of the holes' bottom
  TenThousandths retract = 0;    // the R plane, where feeding starts
  TenThousandths clearance = 0;  // Z of every move between holes
  TenThousandths feed = 0;
  std::optional<TenThousandths> peck = std::nullopt;  // G83 and G73 only
  std::optional<TenThousandths> speed =
      std::nullopt;                        // S and M3; M5 at the end regardless
  std::optional<int> tool = std::nullopt;  // T and M6, G43 H
  bool coolant = false;                    // M8 and M9
};

// The retract plane and clearance where none is given: 2 mm and 10 mm above
// the work's surface (Z0), or 0.1 in and 0.5 in.
TenThousandths default_retract(Unit unit);
TenThousandths default_clearance(Unit unit);

inline constexpr int kHighestTool = 99'999;

// What is wrong with `options`, in a line that names the option
// ("--depth 3.0000 is not below the retract plane 2.0000"); nothing when
// they can drill.
std::optional<std::string> check_options(const DrillingOptions& options);

// The longest line a program holds.
inline constexpr std::size_t kLongestLine = 200;
// The widest number of the report's head that a comment shows as it is.
inline constexpr std::size_t kWidestShownNumber = 100;
// Coordinates of this magnitude and more are refused.
inline constexpr double kCoordinateLimit = 1e6;

struct ProgramError {
  enum Kind { kCoordinateTooLarge, kNoHoles } kind;
  int hole = 0;         // kCoordinateTooLarge: its number
  std::string message;  // "hole 3: X 1000000.0000 is 1000000 or more in ..."
};

// The program for `report` under `options`, which check_options accepts.
// `version` goes into the first comment.
std::variant<std::string, ProgramError> write_program(const reports::Report& report,
                                                      const DrillingOptions& options,
                                                      const char* version);

}  // namespace gcode

#endif  // GCODE_DRILLING_PROGRAM_H_
