#include "calc/command_line.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "host/shown_text.h"

#ifndef BOLTCIRCLE_VERSION
#error "BOLTCIRCLE_VERSION, the project's version, comes from calc/CMakeLists.txt"
#endif

namespace calc {

const char kHelpText[] =
    "Usage: boltcircle [--help | --version]\n"
    "\n"
    "Lays out the holes of a bolt circle. Asks for the number of holes, the\n"
    "radius of the circle, the diameter of the holes, the angular offset of the\n"
    "first hole and the X and Y offsets of the centre, each with a default that\n"
    "Enter takes. Writes the report, one row per hole, to KESTRAMO.DAT in the\n"
    "current directory: an earlier report is replaced whole, or kept as it was\n"
    "when the new one cannot be written.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the name and version\n"
    "\n"
    "Exit status:\n"
    "  0  the report was written\n"
    "  1  the report could not be opened or written; the reason is on\n"
    "     standard error\n"
    "  2  nothing to report (a hole count of 0, or results beyond the range of\n"
    "     numbers), or a wrong argument\n";

const char kVersionText[] = "boltcircle " BOLTCIRCLE_VERSION "\n";

std::string usage_error_text(std::string_view unknown) {
  return "boltcircle: unknown argument \"" + host::shown_text(unknown) +
         "\"; usage: boltcircle [--help | --version]\n";
}

const char* unknown_argument(int argc, const char* const* argv) {
  if (argc <= 1) return nullptr;
  if (parse_command_line(2, argv) == Command::kUsageError) return argv[1];
  return argc > 2 ? argv[2] : nullptr;
}

Command parse_command_line(int argc, const char* const* argv) {
  if (argc <= 1) return Command::kRun;
  if (argc > 2) return Command::kUsageError;
  const std::string_view option = argv[1];
  if (option == "--help") return Command::kHelp;
  if (option == "--version") return Command::kVersion;
  return Command::kUsageError;
}

namespace {

// `text` on `out`: 0, or kAnswerLostStatus with the reason on `errors`.
int answer(const char* text, std::FILE* out, std::FILE* errors, bool out_was_closed) {
  int error = out_was_closed ? EBADF : 0;
  if (error == 0) {
    errno = 0;
    if (std::fputs(text, out) < 0 || std::fflush(out) != 0 || std::ferror(out) != 0)
      error = errno != 0 ? errno : EIO;
  }
  if (error == 0) return 0;
  std::fputs("boltcircle: standard output: ", errors);
  std::fputs(std::strerror(error), errors);
  std::fputs("\n", errors);
  std::fflush(errors);
  return kAnswerLostStatus;
}

}  // namespace

int answer_command(Command command, std::FILE* out, std::FILE* errors,
                   bool out_was_closed, std::string_view unknown) {
  switch (command) {
    case Command::kRun:
      return -1;
    case Command::kHelp:
      return answer(kHelpText, out, errors, out_was_closed);
    case Command::kVersion:
      return answer(kVersionText, out, errors, out_was_closed);
    case Command::kUsageError:
      std::fputs(usage_error_text(unknown).c_str(), errors);
      std::fflush(errors);
      return kUsageErrorStatus;
  }
  return -1;
}

}  // namespace calc
