// boltcircle-gcode: writes a drilling program for the holes of a boltcircle
// report.

#include "companion/companion.h"
#include "gcode/command.h"

int main(int argc, char** argv) {
  return companion::companion_main("boltcircle-gcode", gcode::run_command, argc, argv);
}
