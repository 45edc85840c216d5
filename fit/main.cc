// boltcircle-fit: the bolt circle of measured hole centres.

#include "companion/companion.h"
#include "fit/command.h"

int main(int argc, char** argv) {
  return companion::companion_main("boltcircle-fit", fit::run_command, argc, argv);
}
