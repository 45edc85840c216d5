// boltcircle-gcode: writes a drilling program for the holes of a boltcircle
// report.

#include "gcode/command.h"
#include "report/companion.h"

int main(int argc, char** argv) {
  return reports::companion_main("boltcircle-gcode", gcode::run_command, argc, argv);
}
