// boltcircle-setup: writes a setup sheet for the holes of a boltcircle report.

#include "companion/companion.h"
#include "setup/command.h"

int main(int argc, char** argv) {
  return companion::companion_main("boltcircle-setup", setup::run_command, argc, argv);
}
