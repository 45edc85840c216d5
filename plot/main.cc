// boltcircle-plot: draws a boltcircle report as an SVG picture.

#include <cstdio>
#include <span>

#include "plot/command.h"

int main(int argc, char** argv) {
  const std::span<const char* const> args(
      argv + (argc > 0 ? 1 : 0), argc > 0 ? static_cast<std::size_t>(argc - 1) : 0);
  return plot::run_command(args, {stdin, stdout, stderr});
}
