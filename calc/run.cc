#include "calc/run.h"

#include <cstdio>

#include "calc/geometry.h"
#include "calc/report.h"
#include "calc/screen.h"
#include "calc/tone.h"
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
  valio::vin(console, "Number of holes", &c.holes, "d", 5.0, "");
  valio::vin(console, "Radius of bolt circle", &c.radius, "lf", 1.0, "");
  valio::vin(console, "Diameter of bolt holes", &c.hole_diameter, "lf", 0.5, "");
  valio::vin(console, "Angular offset of first hole", &c.angular_offset, "lf", 0.0,
             "deg");
  valio::vin(console, "X offset of bolt circle center", &c.x_offset, "lf", 0.0, "");
  valio::vin(console, "Y offset of bolt circle center", &c.y_offset, "lf", 0.0, "");
  return c;
}

// The failure message naming the report, then the tone.
int report_failed(valio::Console& console, pc::Pc& pc, const char* message,
                  const char* report_path) {
  console.write(message);
  put_line(console, report_path);
  beep(pc, kToneHz, kToneMs);
  return kReportFailed;
}

}  // namespace

int run(valio::Console& console, pc::Pc& pc, const char* report_path) {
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

  std::FILE* const outfile = std::fopen(report_path, "wb");
  if (outfile == nullptr)
    return report_failed(console, pc, "FAILED TO OPEN OUTPUT FILE: ", report_path);
  const bool written = write_report(outfile, circle, holes);
  if (std::fclose(outfile) != 0 || !written)
    return report_failed(console, pc, "FAILED TO WRITE OUTPUT FILE: ", report_path);

  console.write("\nYour data is on: ");
  put_line(console, report_path);
  return kReportWritten;
}

}  // namespace calc
