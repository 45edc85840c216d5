// boltcircle-plot: draws a boltcircle report as an SVG picture or a DXF drawing.

#include "plot/command.h"
#include "report/companion.h"

int main(int argc, char** argv) {
  return reports::companion_main("boltcircle-plot", plot::run_command, argc, argv);
}
