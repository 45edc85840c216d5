// One run of the calculator, from the screen set-up to the exit status.
//
// The dialogue, on a cleared yellow-on-green screen:
//   KESTRAMOND COMPUTATIONS
//
//   Number of holes [5] ? 8
//   Radius of bolt circle [1] ?
//   ...
//   Your data is on: KESTRAMO.DAT
//
// The tone and "WARNING: HOLES WILL OVERLAP !" come when the spacing between
// hole edges is below zero; the report is written all the same.
//
// The report replaces an earlier one whole or not at all (host/output_file.h).
// When it cannot be opened or written, the console message is followed by
// one line on standard error with the system's reason:
//   FAILED TO WRITE OUTPUT FILE: KESTRAMO.DAT                (console)
//   boltcircle: KESTRAMO.DAT: No space left on device       (standard error)

#ifndef CALC_RUN_H_
#define CALC_RUN_H_

#include "pc/pc.h"
#include "valio/console.h"

namespace calc {

inline constexpr char kReportName[] = "KESTRAMO.DAT";

// Exit statuses.
inline constexpr int kReportWritten = 0;
// The report could not be opened, or writing it failed; the tone sounds and
// an earlier report is as it was.
inline constexpr int kReportFailed = 1;
// A hole count of 0, or results beyond the range of a double: the report is
// neither created nor emptied.
inline constexpr int kNothingToReport = 2;

// Runs the dialogue on `console` and writes the report to `report_path`, as
// the console messages name it; returns the exit status.
int run(valio::Console& console, pc::Pc& pc, const char* report_path = kReportName);

}  // namespace calc

#endif  // CALC_RUN_H_
