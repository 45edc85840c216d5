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
// The report replaces an earlier one whole or not at all (pc/output_file.h).
// When it cannot be opened or written, the console message is followed by
// one line on standard error with the system's reason:
//   FAILED TO WRITE OUTPUT FILE: KESTRAMO.DAT                (console)
//   boltcircle: KESTRAMO.DAT: No space left on device       (standard error)

#ifndef CALC_RUN_H_
#define CALC_RUN_H_

#include "calc/report.h"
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

// A stage between the report writer and the report file, for tests: it
// receives every byte of the report and passes it on to the file, or fails
// in its place (a write that fails at a chosen byte).
class ReportStage : public ReportSink {
 public:
  // The report file's sink; set by the run before the first write.
  virtual void pass_to(ReportSink& file) = 0;
};

// Runs the dialogue on `console` and writes the report to `report_path`, as
// the console messages name it, through `stage` when there is one; returns
// the exit status.
int run(valio::Console& console, pc::Pc& pc, const char* report_path = kReportName,
        ReportStage* stage = nullptr);

}  // namespace calc

#endif  // CALC_RUN_H_
