// The command line: nothing for a run, or one of two options that answer at
// once. Neither option, nor a wrong argument, sets up the screen or touches
// the report.
//
//   boltcircle              -> kRun
//   boltcircle --help       -> kHelp: kHelpText on standard output, status 0
//   boltcircle --version    -> kVersion: "boltcircle 1.0.0\n", status 0
//   boltcircle -h           -> kUsageError: kUsageErrorText on standard error,
//   boltcircle --help x        status 2
//   boltcircle ""

#ifndef CALC_COMMAND_LINE_H_
#define CALC_COMMAND_LINE_H_

#include <cstdio>

namespace calc {

enum class Command { kRun, kHelp, kVersion, kUsageError };

Command parse_command_line(int argc, const char* const* argv);

// The status of a wrong argument.
inline constexpr int kUsageErrorStatus = 2;

extern const char kHelpText[];
// "boltcircle " and the project's version, then a line end.
extern const char kVersionText[];
extern const char kUsageErrorText[];

// Writes the answer to kHelp, kVersion or kUsageError and returns the
// program's status; kRun writes nothing and gives -1.
int answer_command(Command command, std::FILE* out, std::FILE* errors);

}  // namespace calc

#endif  // CALC_COMMAND_LINE_H_
