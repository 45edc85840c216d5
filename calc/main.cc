// boltcircle: the interactive bolt-circle calculator.

#include <cstdio>
#include <new>

#include "calc/command_line.h"
#include "calc/run.h"
#include "pc/pc.h"
#include "valio/console.h"

int main(int argc, char** argv) {
  const pc::StandardStreams standard = pc::prepare_standard_streams();
  try {
    const calc::Command command = calc::parse_command_line(argc, argv);
    if (command != calc::Command::kRun) {
      const char* const unknown = calc::unknown_argument(argc, argv);
      return calc::answer_command(command, stdout, stderr, standard.output_was_closed,
                                  unknown != nullptr ? unknown : "");
    }
    const int status = calc::run(valio::standard_console(), pc::host());
    pc::give_back_terminal();
    return status;
  } catch (const std::bad_alloc&) {
    // The run allocates nothing of its own, but the C++ runtime may: a
    // failure with status 1, never an abort. An unfinished report is removed
    // as its file unwinds.
    pc::give_back_terminal();
    std::fputs("boltcircle: out of memory\n", stderr);
    return calc::kReportFailed;
  }
}
