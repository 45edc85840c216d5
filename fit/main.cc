// boltcircle-fit: the bolt circle of measured hole centres.

#include "fit/command.h"
#include "report/companion.h"

int main(int argc, char** argv) {
  return reports::companion_main("boltcircle-fit", fit::run_command, argc, argv);
}
