// The command line: nothing for a run, or one of two options that answer at
// once. Neither option, nor a wrong argument, sets up the screen or touches
// the report.
//
//   boltcircle              -> kRun
//   boltcircle --help       -> kHelp: kHelpText on standard output, status 0
//   boltcircle --version    -> kVersion: "boltcircle 1.0.0\n", status 0 (1 when
//                              standard output does not take it)
//   boltcircle -h           -> kUsageError, status 2, on standard error:
//                              boltcircle: unknown argument "-h"; usage: ...
//   boltcircle --help x     -> kUsageError: ... unknown argument "x"; ...
//   boltcircle $'\e[2J'     -> kUsageError: ... unknown argument "\x1b[2J"; ...
//                              (host/shown_text.h)

#ifndef CALC_COMMAND_LINE_H_
#define CALC_COMMAND_LINE_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace calc {

enum class Command { kRun, kHelp, kVersion, kUsageError };

Command parse_command_line(int argc, const char* const* argv);

// The argument that makes a kUsageError: the first that is not an option, or
// the one after it; nullptr for none.
const char* unknown_argument(int argc, const char* const* argv);

// The status of a wrong argument.
inline constexpr int kUsageErrorStatus = 2;

extern const char kHelpText[];
// "boltcircle " and the project's version, then a line end.
extern const char kVersionText[];
// The line of a usage error, naming `unknown` as a message shows it.
std::string usage_error_text(std::string_view unknown);

// The status of a help or version text that standard output does not take.
inline constexpr int kAnswerLostStatus = 1;

// Writes the answer to kHelp, kVersion or kUsageError and returns the
// program's status; kRun writes nothing and gives -1. The help and the version
// are the product: when `out` fails, or the program started without standard
// output (`out_was_closed`, pc::StandardStreams), the reason goes to `errors`
// and the status is kAnswerLostStatus:
//   boltcircle --help >&-         -> "boltcircle: standard output: Bad file descriptor"
//   boltcircle --help >/dev/full  -> "boltcircle: standard output: No space left on
//   device"
// A kUsageError names `unknown`.
int answer_command(Command command, std::FILE* out, std::FILE* errors,
                   bool out_was_closed = false, std::string_view unknown = {});

}  // namespace calc

#endif  // CALC_COMMAND_LINE_H_
