// boltcircle: the interactive bolt-circle calculator.

#include "calc/command_line.h"
#include "calc/run.h"
#include "pc/pc.h"
#include "valio/console.h"

int main(int argc, char** argv) {
  pc::prepare_standard_streams();
  const calc::Command command = calc::parse_command_line(argc, argv);
  if (command != calc::Command::kRun)
    return calc::answer_command(command, stdout, stderr);
  const int status = calc::run(valio::standard_console(), pc::host());
  pc::give_back_terminal();
  return status;
}
