#include "calc/run.h"

#include <cstdio>
#include <cstring>

#include "calc/geometry.h"
#include "calc/report.h"
#include "calc/run_internal.h"
#include "calc/screen.h"
#include "calc/tone.h"
#include "host/output_file.h"
#include "host/shown_text.h"
#include "valio/valio.h"

namespace calc {
namespace {

constexpr std::int16_t kToneHz = 440;
constexpr std::int32_t kToneMs = 100;

// A line, and the end of it.
void put_line(valio::Console& console, const char* text) {
  console.write(text);
  console.write("\n");
}

BoltCircle ask_for_circle(valio::Console& console) {
  BoltCircle c;
  valio::vin(console, "Number of holes", c.holes, "d", 5.0, "");
  valio::vin(console, "Radius of bolt circle", c.radius, "lf", 1.0, "");
  valio::vin(console, "Diameter of bolt holes", c.hole_diameter, "lf", 0.5, "");
  valio::vin(console, "Angular offset of first hole", c.angular_offset, "lf", 0.0, "deg");
  valio::vin(console, "X offset of bolt circle center", c.x_offset, "lf", 0.0, "");
  valio::vin(console, "Y offset of bolt circle center", c.y_offset, "lf", 0.0, "");
  return c;
}

// The failure message naming the report, its reason on standard error (with
// the directory, when it is the directory that takes no new file), then the
// tone.
int report_failed(valio::Console& console, pc::Pc& pc, const char* message,
                  const char* report_path, const char* refusing_directory, int error) {
  console.write(message);
  put_line(console, report_path);
  // The directory comes from the report's links: shown with its controls
  // escaped, as the name is.
  std::fputs(refusing_directory != nullptr ? "boltcircle: cannot make a file in "
                                           : "boltcircle: ",
             stderr);
  host::put_shown_text(refusing_directory != nullptr ? refusing_directory : report_path,
                       stderr);
  std::fprintf(stderr, ": %s\n", std::strerror(error));
  std::fflush(stderr);
  beep(pc, kToneHz, kToneMs);
  return kReportFailed;
}

// The report file as the writer's sink.
class FileSink final : public ReportSink {
 public:
  explicit FileSink(host::OutputFile& file) : file_(file) {}
  int write(std::string_view bytes) override { return file_.write(bytes); }

 private:
  host::OutputFile& file_;
};

// The run, through `stage` when there is one.
int run_with(valio::Console& console, pc::Pc& pc, const char* report_path,
             ReportStage* stage) {
  scrinit(pc);
  put_line(console, "KESTRAMOND COMPUTATIONS\n");
  const BoltCircle circle = ask_for_circle(console);

  // Everything is computed before the report is opened, so that a run
  // without results leaves an earlier report as it was.
  if (circle.holes == 0) {
    put_line(console, "\nERROR: THE NUMBER OF HOLES MUST NOT BE 0 !");
    return kNothingToReport;
  }
  const Layout holes = layout(circle);
  if (!finite(circle, holes)) {
    put_line(console, "\nERROR: RESULTS BEYOND THE RANGE OF NUMBERS !");
    return kNothingToReport;
  }

  if (!(holes.spacing >= 0.0)) {
    beep(pc, kToneHz, kToneMs);
    put_line(console, "\nWARNING: HOLES WILL OVERLAP !");
  }

  host::OutputFile file;
  if (const int error = file.open(report_path); error != 0)
    return report_failed(console, pc, "FAILED TO OPEN OUTPUT FILE: ", report_path,
                         file.refusing_directory(), error);
  if (file.in_place()) {
    std::fputs("boltcircle: ", stderr);
    host::put_shown_text(report_path, stderr);
    std::fputs(host::OutputFile::kInPlaceNotice, stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
  }
  FileSink file_sink(file);
  ReportSink* sink = &file_sink;
  if (stage != nullptr) {
    stage->pass_to(file_sink);
    sink = stage;
  }
  int error = write_report(*sink, circle, holes);
  if (error == 0) {
    error = file.commit();
  } else {
    file.abandon();
  }
  if (error != 0)
    return report_failed(console, pc, "FAILED TO WRITE OUTPUT FILE: ", report_path,
                         nullptr, error);

  console.write("\nYour data is on: ");
  put_line(console, report_path);
  return kReportWritten;
}

}  // namespace

int run(valio::Console& console, pc::Pc& pc, const char* report_path) {
  return run_with(console, pc, report_path, nullptr);
}

int run_through(valio::Console& console, pc::Pc& pc, const char* report_path,
                ReportStage& stage) {
  return run_with(console, pc, report_path, &stage);
}

}  // namespace calc
