// boltcircle: the interactive bolt-circle calculator.

#include <csignal>

#include "calc/run.h"
#include "pc/pc.h"
#include "valio/console.h"

int main() {
#ifdef SIGPIPE
  // A console whose reader has gone must not end the run before the report is
  // written: the write fails instead, and the run goes on.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  return calc::run(valio::standard_console(), pc::host());
}
