// boltcircle-plot: draws a boltcircle report as an SVG picture or a DXF drawing.

#include "companion/companion.h"
#include "plot/command.h"

int main(int argc, char** argv) {
  return companion::companion_main("boltcircle-plot", plot::run_command, argc, argv);
}
