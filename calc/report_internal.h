// The report written to a C stream, for the tests and benchmarks that keep
// it in a file of their own; the program writes through host::OutputFile.
//
//   write_report(tmpfile, circle, layout(circle))  -> 0, the report in the file
//   write_report(full_stream, ...)                  -> ENOSPC

#ifndef CALC_REPORT_INTERNAL_H_
#define CALC_REPORT_INTERNAL_H_

#include <cstdio>
#include <string_view>

#include "calc/report.h"

namespace calc {

// A sink over a C stream; a failed write gives errno, or EIO where the
// stream leaves errno unset.
class StreamSink final : public ReportSink {
 public:
  explicit StreamSink(std::FILE* stream) : stream_(stream) {}
  int write(std::string_view bytes) override;

 private:
  std::FILE* stream_;
};

// write_report (report.h) to a C stream.
int write_report(std::FILE* file, const BoltCircle& circle, const Layout& layout);

}  // namespace calc

#endif  // CALC_REPORT_INTERNAL_H_
