// A companion program's arguments: --help and --version, its options from a
// table, "--" ending the options, and up to a given number of files.
//
// ArgumentScanner classifies one argument at a time, for a command that acts
// on each option as it comes (and may take one twice); read_arguments takes
// every option once and keeps its value, for a command that judges them
// after. With the options {"--coolant"} (a flag) and {"--unit"}, {"--depth"}
// (with values), at most two files "REPORT and PROGRAM":
//
//   read_arguments:
//   --unit mm --depth=-8 a.dat a.ngc -> --unit "mm", --depth "-8",
//                                       files {"a.dat", "a.ngc"}
//   --coolant -- --unit             -> --coolant given, files {"--unit"}
//   --unit=                         -> --unit ""
//   -                               -> files {"-"}
//   --unit mm --help                -> help; --version -> version (the text
//                                       of either is help_or_version's)
//   --unit=--depth 1                -> --unit "--depth", files {"1"}
//   --depth -8 --peck -              -> --depth "-8", --peck "-": a value
//                                       may begin with one "-"
//
// Reading stops at the first usage error, in the arguments' order, whose text
// is:
//   --depth                    "--depth needs a value" (or the option's own
//                              `needs`: "--unit needs mm or in")
//   --depth --feed 1           "--depth needs a value, found \"--feed\"": an
//                              argument that begins with "--" is an option,
//                              never the value before it
//   --unit mm --unit=in        "--unit given twice" (read_arguments alone)
//   --coolant --coolant        "--coolant given twice" (read_arguments alone)
//   --units mm, --coolant=yes  "unknown option --units", controls escaped
//                              (host/shown_text.h): "unknown option --\x1b[2J"
//   a b c                      FileOperands' `too_many`:
//                              "at most two files, REPORT and PROGRAM"
//
// A flag is its exact name; an option with a value is "--name value" or
// "--name=value". After "--" every argument is a file, "--help" too.

#ifndef COMPANION_COMPANION_ARGUMENTS_H_
#define COMPANION_COMPANION_ARGUMENTS_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace companion {

struct Option {
  const char* name;  // "--unit"
  bool takes_value = true;
  // What "NAME needs ..." says is missing when the value is.
  const char* needs = "a value";
};

struct FileOperands {
  std::size_t most;
  const char* too_many;  // the usage error beyond `most`
};

struct Argument {
  enum class Kind { kEnd, kHelp, kVersion, kOption, kFile, kUsageError };
  Kind kind = Kind::kEnd;
  // kOption: the option's index in the table; kFile: the file's, from 0.
  std::size_t index = 0;
  // kOption: the value (empty for a flag); kFile: the name.
  std::string_view text;
  std::string error;  // kUsageError
};

class ArgumentScanner {
 public:
  ArgumentScanner(std::span<const char* const> args, std::span<const Option> options,
                  FileOperands files)
      : args_(args), options_(options), files_(files) {}

  // The next argument; kEnd after the last, and after a usage error.
  Argument next();

 private:
  // The index in options_ of a flag's exact name or of "--name" or
  // "--name=value".
  std::optional<std::size_t> find_option(std::string_view arg) const;
  // A usage error, after which the scanner is at the end.
  Argument usage_error(std::string text);

  std::span<const char* const> args_;
  std::span<const Option> options_;
  FileOperands files_;
  std::size_t at_ = 0;
  std::size_t files_seen_ = 0;
  bool options_ended_ = false;
};

struct CompanionArguments {
  // kEnd once every argument is read; else kHelp, kVersion or kUsageError,
  // where the reading stopped.
  Argument::Kind outcome = Argument::Kind::kEnd;
  // Per option of the table: its value, empty for a flag; none when not
  // given.
  std::vector<std::optional<std::string>> values;
  std::vector<std::string> files;
  std::string error;  // kUsageError
};

// Every argument, each option at most once.
CompanionArguments read_arguments(std::span<const char* const> args,
                                  std::span<const Option> options, FileOperands files);

// Whether an option's value names `name`, as a person may type it: letters
// in either case ("MM", "G83", "Fanuc").
//   same_name("MM", "mm") -> true    same_name("mm ", "mm") -> false
bool same_name(std::string_view given, std::string_view name);

// What --help or --version prints: `usage` as it is, or the program's name
// and version on a line; nothing for any other kind.
//   kHelp, ...                                 -> usage
//   kVersion, "boltcircle-fit", "1.0.0", ...   -> "boltcircle-fit 1.0.0\n"
//   kEnd, ...                                  -> nothing
std::optional<std::string> help_or_version(Argument::Kind kind, const char* program,
                                           const char* version, const char* usage);

}  // namespace companion

#endif  // COMPANION_COMPANION_ARGUMENTS_H_
