// boltcircle-setup: writes a setup sheet for the holes of a boltcircle report.

#include <cstdio>
#include <new>
#include <span>

#include "pc/pc.h"
#include "setup/command.h"

int main(int argc, char** argv) {
  // Binary streams on Windows, so that a sheet and every message end their
  // lines as they are written.
  const pc::StandardStreams standard = pc::prepare_standard_streams();
  const std::span<const char* const> args(
      argv + (argc > 0 ? 1 : 0), argc > 0 ? static_cast<std::size_t>(argc - 1) : 0);
  try {
    return setup::run_command(args, {.in = stdin,
                                     .out = stdout,
                                     .err = stderr,
                                     .in_was_closed = standard.input_was_closed,
                                     .out_was_closed = standard.output_was_closed});
  } catch (const std::bad_alloc&) {
    // A failure like any other, not an abort; no sheet was written.
    std::fputs("boltcircle-setup: out of memory\n", stderr);
    return setup::kFailed;
  }
}
