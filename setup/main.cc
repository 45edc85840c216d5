// boltcircle-setup: writes a setup sheet for the holes of a boltcircle report.

#include "setup/command.h"
#include "report/companion.h"

int main(int argc, char** argv) {
  return reports::companion_main("boltcircle-setup", setup::run_command, argc, argv);
}
