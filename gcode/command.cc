/*
 * Turns command-line arguments and a report into a drilling program. run_command hands the
 * arguments to a Command, whose run splits them into option values and files, converts the values
 * to DrillingOptions in take_options, then passes both to write. Faults in the arguments end the
 * run through io_.usage_error before the report is loaded; later faults return kFailed. The
 * program text is built whole in memory before io_.write is called, so a report that yields no
 * program leaves PROGRAM untouched.
 */
#include "gcode/command.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "gcode/drilling_program.h"
#include "gcode/option_number.h"
#include "pc/shown_text.h"
#include "report/companion.h"
#include "report/companion_arguments.h"
#include "report/report_reader.h"

#ifndef BOLTCIRCLE_VERSION
#error "BOLTCIRCLE_VERSION must name the version"
#endif

namespace gcode {
namespace {

using reports::kStandardStream;
using reports::Report;

constexpr char kProgram[] = "boltcircle-gcode";

constexpr char kSynopsis[] =
    "boltcircle-gcode --unit mm|in --depth Z --feed F [options] [REPORT [PROGRAM]]";

constexpr char kHelp[] =
    "Usage: boltcircle-gcode --unit mm|in --depth Z --feed F [options] [REPORT "
    "[PROGRAM]]\n"
    "\n"
    "Writes an RS274/NGC drilling program for the holes of a boltcircle report,\n"
    "in the report's order, each at the report's own X and Y. Reads REPORT\n"
    "(default KESTRAMO.DAT; - for standard input) and writes PROGRAM (default:\n"
    "REPORT with the extension .NGC; - for standard output, the default for a\n"
    "report from standard input). An earlier program is replaced whole, or kept\n"
    "as it was when the new one cannot be written.\n"
    "\n"
    "  --unit mm|in      the report's unit: G21 or G20 (required)\n"
    "  --depth Z         Z of the holes' bottom (required)\n"
    "  --feed F          feed rate while drilling, per minute (required)\n"
    "  --retract R       the R plane, where feeding starts\n"
    "                    (default 2 for mm, 0.1 for in)\n"
    "  --clearance Z     Z of every move between holes, at the start and end\n"
    "                    (default 10 for mm, 0.5 for in)\n"
    "  --cycle CYCLE     g81 drilling (the default), g83 peck drilling,\n"
    "                    g73 chip breaking, or moves: plain G0 and G1 moves for\n"
    "                    controllers without canned cycles\n"
    "  --peck Q          the depth of each peck, for g83 and g73 (required there)\n"
    "  --speed S         spindle speed: S and M3 (without it, no spindle word)\n"
    "  --tool N          tool change and length offset: T N M6, G43 H N\n"
    "  --coolant         coolant on (M8) while drilling, off (M9) at the end\n"
    "  --help            show this text\n"
    "  --version         show the name and version\n"
    "\n"
    "Numbers have at most four decimals and a magnitude below 1000000; the\n"
    "work's surface is Z0, so the depth is usually below zero. The depth must\n"
    "be below the retract plane, and the retract plane not above the clearance.\n"
    "\n"
    "Exit status:\n"
    "  0  the program was written\n"
    "  1  the report could not be read, is not a report or holds no holes, a\n"
    "     hole's X or Y is 1000000 or more in magnitude, or the program, or\n"
    "     this text, could not be written\n"
    "  2  a wrong or missing argument\n";

constexpr reports::Usage kUsage{BOLTCIRCLE_VERSION, kSynopsis, kHelp};

// The options, each its index in kOptions.
enum OptionIndex {
  // The order must match kOptions: these numbers index both that table and Arguments::values.
  // Inserting an option in one place only would attach values and error messages to the wrong
  // names.
  kUnit,
  kCycle,
  kDepth,
  kFeed,
  kRetract,
  kClearance,
  kPeck,
  kSpeed,
  kTool,
  kCoolant
};
constexpr reports::Option kOptions[] = {
    {.name = "--unit"},    {.name = "--cycle"},
    {.name = "--depth"},   {.name = "--feed"},
    {.name = "--retract"}, {.name = "--clearance"},
    {.name = "--peck"},    {.name = "--speed"},
    {.name = "--tool"},    {.name = "--coolant", .takes_value = false},
};
constexpr reports::FileOperands kFiles = {2, "at most two files, REPORT and PROGRAM"};

// The arguments as text, before any conversion. An entry of values is empty when its option was
// not given, and program stays empty until run fills in the default.
struct Arguments {
  std::vector<std::optional<std::string>> values;
  std::string report = kDefaultReport;
  std::optional<std::string> program;
};

class Command {
 public:
  explicit Command(const Streams& streams) : io_(kProgram, streams, kUsage) {}

  int run(std::span<const char* const> args) {
    reports::CompanionArguments read = reports::read_arguments(args, kOptions, kFiles);
    // A status here means the run is already settled, so it is returned before any option is
    // interpreted.
    if (const std::optional<int> status = io_.answer(read.outcome, read.error))
      return *status;
    Arguments given;
    given.values = std::move(read.values);
    if (!read.files.empty()) given.report = read.files[0];
    if (read.files.size() > 1) given.program = read.files[1];

    DrillingOptions options;
    if (std::optional<std::string> fault = take_options(given, options))
      return io_.usage_error(*fault);
    // Must follow the choice of report, since the default name is derived from it. write
    // dereferences program without a test and relies on this step.
    if (!given.program)
      given.program = reports::Companion::default_product(given.report, ".NGC");
    return write(given, options);
  }

 private:
  // The options from the arguments' text, or what is wrong with them.
  static std::optional<std::string> take_options(const Arguments& given,
                                                 DrillingOptions& options) {
    const auto& values = given.values;
    // The spelled-out return type keeps this a reference into values. With a deduced type the
    // lambda would return a copy, and the references that number and the cycle and tool branches
    // take to its text would dangle.
    const auto text = [&](OptionIndex option) -> const std::optional<std::string>& {
      return values[option];
    };
    // Call only for an option that was given, as its text is dereferenced untested. On success it
    // stores the number in into and returns nothing; on failure into is untouched and the message
    // names the option and quotes its text.
    const auto number = [&](OptionIndex option,
                            TenThousandths& into) -> std::optional<std::string> {
      const std::string name = kOptions[option].name;
      const std::string& value = *text(option);
      const std::variant<TenThousandths, NumberError> parsed = parse_option_number(value);
      if (const TenThousandths* found = std::get_if<TenThousandths>(&parsed)) {
        into = *found;
        return std::nullopt;
      }
      const char* what = "expected a number";
      switch (std::get<NumberError>(parsed)) {
        case NumberError::kNotANumber:
          break;
        case NumberError::kTooManyDecimals:
          what = "expected at most four decimals";
          break;
        case NumberError::kTooLarge:
          what = "expected a magnitude below 1000000";
          break;
      }
      return name + ": " + what + ", found \"" + pc::shown_text(value) + "\"";
    };

    // The unit comes first because the retract and clearance defaults depend on it. There is no
    // default unit, so a missing one ends the reading here.
    if (!text(kUnit))
      return std::string(
          "--unit mm or --unit in is required: the report "
          "carries no unit");
    if (*text(kUnit) == "mm") {
      options.unit = Unit::kMillimetre;
    } else if (*text(kUnit) == "in") {
      options.unit = Unit::kInch;
    } else {
      return "--unit is mm or in, found \"" + pc::shown_text(*text(kUnit)) + "\"";
    }
    if (text(kCycle)) {
      const std::string& cycle = *text(kCycle);
      if (cycle == "g81") {
        options.cycle = Cycle::kG81;
      } else if (cycle == "g83") {
        options.cycle = Cycle::kG83;
      } else if (cycle == "g73") {
        options.cycle = Cycle::kG73;
      } else if (cycle == "moves") {
        options.cycle = Cycle::kMoves;
      } else {
        return "--cycle is g81, g83, g73 or moves, found \"" + pc::shown_text(cycle) +
               "\"";
      }
    }
    if (!text(kDepth))
      return std::string("--depth is required: the Z of the holes' bottom");
    if (!text(kFeed))
      return std::string("--feed is required: the feed rate while drilling");
    // Set after the unit is known and before the loop below, which overwrites them only where the
    // option was given.
    options.retract = default_retract(options.unit);
    options.clearance = default_clearance(options.unit);
    // Depth and feed are certain to be present by now; the skip serves retract and clearance. The
    // first fault in this order is the one reported.
    for (const auto& [option, into] :
         {std::pair{kDepth, &options.depth}, std::pair{kFeed, &options.feed},
          std::pair{kRetract, &options.retract},
          std::pair{kClearance, &options.clearance}}) {
      if (!text(option)) continue;
      if (std::optional<std::string> fault = number(option, *into)) return fault;
    }
    for (const auto& [option, into] :
         {std::pair{kPeck, &options.peck}, std::pair{kSpeed, &options.speed}}) {
      if (!text(option)) continue;
      // emplace makes the optional hold a number for the lambda to fill. An option not given never
      // gets here and stays empty, which keeps "absent" distinct from 0.
      if (std::optional<std::string> fault = number(option, into->emplace()))
        return fault;
    }
    if (text(kTool)) {
      const std::string& tool = *text(kTool);
      int tool_number = 0;
      // Five characters at most keep the sum at or below 99999, within a 32-bit int. Once digits
      // turns false it stays false: "12" gives 1, then 12, while "1x2" stops at 1 and is refused.
      // "007" passes as 7, and "0" fails the lower bound.
      bool digits = !tool.empty() && tool.size() <= 5;
      for (const char c : tool) {
        digits = digits && c >= '0' && c <= '9';
        if (digits) tool_number = tool_number * 10 + (c - '0');
      }
      if (!digits || tool_number < 1)
        return "--tool is a number from 1 to " + std::to_string(kHighestTool) +
               ", found \"" + pc::shown_text(tool) + "\"";
      options.tool = tool_number;
    }
    // The option takes no value, so its presence alone counts.
    options.coolant = values[kCoolant].has_value();
    // Comes last because it judges the options together, with defaults filled in; its fault, if
    // there is one, becomes this function's result.
    return check_options(options);
  }

  int write(const Arguments& given, const DrillingOptions& options) {
    const std::optional<Report> report = io_.load(given.report);
    if (!report) return kFailed;
    // Holds either the complete program text or the reason there is none, so a partial program
    // never reaches the output.
    std::variant<std::string, ProgramError> program =
        write_program(*report, options, BOLTCIRCLE_VERSION);
    if (const ProgramError* error = std::get_if<ProgramError>(&program)) {
      io_.message(reports::Companion::shown_report(given.report) + ": " + error->message);
      return kFailed;
    }
    // Checked before the rename, which would put the program in the report's
    // place: "boltcircle-gcode ... plan.NGC" would write plan.NGC onto itself.
    if (io_.is_the_report(given.report, *given.program, "PROGRAM")) return kFailed;
    return io_.write(*given.program, std::get<std::string>(program)) ? kWritten : kFailed;
  }

  reports::Companion io_;
};

}  // namespace

// Each call builds its own Command, so nothing carries over from one run to the next.
int run_command(std::span<const char* const> args, const Streams& streams) {
  return Command(streams).run(args);
}

}  // namespace gcode
