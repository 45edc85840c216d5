// The run with a stage between the report writer and the report file, for
// the tests that make a write fail at a chosen byte.
//
//   run_through(console, pc, "KESTRAMO.DAT", &full_at_byte_100)
//     -> kReportFailed, "FAILED TO WRITE OUTPUT FILE: KESTRAMO.DAT"

#ifndef CALC_RUN_INTERNAL_H_
#define CALC_RUN_INTERNAL_H_

#include "calc/report.h"
#include "calc/run.h"

namespace calc {

// Receives every byte of the report and passes it on to the file, or fails
// in its place.
class ReportStage : public ReportSink {
 public:
  // The report file's sink; set by the run before the first write.
  virtual void pass_to(ReportSink& file) = 0;
};

// run (run.h), the report going through `stage`.
int run_through(valio::Console& console, pc::Pc& pc, const char* report_path,
                ReportStage& stage);

}  // namespace calc

#endif  // CALC_RUN_INTERNAL_H_
