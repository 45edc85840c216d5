// Any bytes as the report that the companions read from standard input:
// boltcircle-plot (SVG and DXF), boltcircle-gcode and boltcircle-setup, each
// writing to standard output.
//
// Against each other and their products:
//   - every run ends with status 0 or 1;
//   - status 1 writes nothing to standard output and one line to standard
//     error, after the program's name and "standard input: ";
//   - a report that the SVG drawing refuses for what it is (not for numbers
//     beyond the drawing's range) is refused by every companion with the same
//     words, as they read it through one reader;
//   - a drawing, a program and a sheet are whole: the SVG from its XML line
//     to "</svg>", the DXF to its EOF, the program from "%" to "%", the sheet
//     from its title to a line end.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "companion/companion.h"
#include "fuzz/companion_run.h"
#include "fuzz/fuzz_input.h"
#include "gcode/command.h"
#include "plot/command.h"
#include "setup/command.h"

namespace {

using fuzz::check;
using fuzz::ends_with;
using fuzz::starts_with;

using Outcome = fuzz::CompanionOutcome;

// What a refusal says after "PROGRAM: standard input: ", checked to be one
// line with nothing on standard output.
std::string refusal(const Outcome& outcome, std::string_view program) {
  check(outcome.out.empty(), "a refusal writes nothing to standard output", outcome.out);
  const std::string lead = std::string(program) + ": standard input: ";
  check(starts_with(outcome.err, lead), "a refusal names the program and the input",
        outcome.err);
  check(ends_with(outcome.err, "\n") && outcome.err.find('\n') == outcome.err.size() - 1,
        "a refusal is one line", outcome.err);
  return outcome.err.substr(lead.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view report(reinterpret_cast<const char*>(data), size);

  const Outcome svg = fuzz::run_companion(plot::run_command, {"-"}, report);
  const Outcome dxf =
      fuzz::run_companion(plot::run_command, {"--format", "dxf", "-"}, report);
  const Outcome program = fuzz::run_companion(
      gcode::run_command,
      {"--unit", "mm", "--depth", "-5", "--feed", "100", "--speed", "1000", "-"}, report);
  const Outcome sheet = fuzz::run_companion(
      setup::run_command, {"--rotary", "40", "--plates", "15,16,17,18,19,20", "-"},
      report);
  for (const Outcome* outcome : {&svg, &dxf, &program, &sheet})
    check(outcome->status == 0 || outcome->status == 1, "the status is 0 or 1",
          outcome->err);

  if (svg.status == 0) {
    check(starts_with(svg.out, "<?xml") && ends_with(svg.out, "</svg>\n"),
          "the SVG is whole", svg.out);
  } else {
    const std::string why = refusal(svg, "boltcircle-plot");
    if (why != "the drawing reaches beyond the range of numbers\n") {
      check(dxf.status == 1 && refusal(dxf, "boltcircle-plot") == why,
            "the DXF refuses the report alike", dxf.err);
      check(program.status == 1 && refusal(program, "boltcircle-gcode") == why,
            "boltcircle-gcode refuses the report alike", program.err);
      check(sheet.status == 1 && refusal(sheet, "boltcircle-setup") == why,
            "boltcircle-setup refuses the report alike", sheet.err);
    }
  }
  if (dxf.status == 0)
    check(ends_with(dxf.out, "EOF\n") || ends_with(dxf.out, "EOF\r\n"),
          "the DXF is whole", dxf.out);
  else
    refusal(dxf, "boltcircle-plot");
  if (program.status == 0)
    check(starts_with(program.out, "%\n(boltcircle-gcode ") &&
              ends_with(program.out, "\n%\n"),
          "the program is whole", program.out);
  else
    refusal(program, "boltcircle-gcode");
  if (sheet.status == 0)
    check(starts_with(sheet.out, "boltcircle-setup ") && ends_with(sheet.out, "\n"),
          "the sheet is whole", sheet.out);
  else
    refusal(sheet, "boltcircle-setup");
  return 0;
}
