#include "gcode/command.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "companion/companion.h"
#include "companion/companion_arguments.h"
#include "gcode/control.h"
#include "gcode/drilling_program.h"
#include "gcode/option_number.h"
#include "host/shown_text.h"
#include "report/report_reader.h"

#ifndef BOLTCIRCLE_VERSION
#error "BOLTCIRCLE_VERSION must name the version"
#endif

namespace gcode {
namespace {

using companion::kStandardStream;
using reports::Report;

constexpr char kProgram[] = "boltcircle-gcode";

constexpr char kSynopsis[] =
    "boltcircle-gcode --unit mm|in --depth Z --feed F --speed S [options] [REPORT "
    "[PROGRAM]]";

constexpr char kHelp[] =
    "Usage: boltcircle-gcode --unit mm|in --depth Z --feed F --speed S [options]\n"
    "                        [REPORT [PROGRAM]]\n"
    "\n"
    "Writes a G-code drilling program for the holes of a boltcircle report, in\n"
    "the report's order, each at the report's own X and Y, for the control\n"
    "that runs it. Reads REPORT (default KESTRAMO.DAT; - for standard input)\n"
    "and writes PROGRAM (default: REPORT with the extension .NGC; - for\n"
    "standard output, the default for a report from standard input). An\n"
    "earlier program is replaced whole, or kept as it was when the new one\n"
    "cannot be written.\n"
    "\n"
    "  --unit mm|in      the report's unit: G21 or G20 (required)\n"
    "  --depth Z         Z of the holes' bottom (required)\n"
    "  --feed F          feed rate while drilling, per minute (required)\n"
    "  --speed S         spindle speed, turning clockwise: S and M3 (required)\n"
    "  --control NAME    the control the program is for (default linuxcnc):\n"
    "                      linuxcnc  LinuxCNC, RS274/NGC\n"
    "                      fanuc     Fanuc: % and O1000, upper-case comments\n"
    "                      haas      Haas: % and O01000, upper-case comments\n"
    "                      mach3     Mach3: no % and no program number\n"
    "                      grbl      GRBL: every cycle as plain moves, a tool\n"
    "                                changed by hand at a stop (M0)\n"
    "                      grblhal   grblHAL: G83 hole by hole, a tool changed\n"
    "                                by hand at a stop (M0)\n"
    "  --top Z           Z of the work's top (default 0)\n"
    "  --retract R       the R plane, where feeding starts\n"
    "                    (default 2 above the top for mm, 0.1 for in)\n"
    "  --clearance Z     Z of every move between holes, at the start and end\n"
    "                    (default 10 above the top for mm, 0.5 for in)\n"
    "  --cycle CYCLE     g81 drilling (the default), g83 peck drilling,\n"
    "                    g73 chip breaking, or moves: plain G0 and G1 moves\n"
    "  --peck Q          the depth of each peck, for g83 and g73 (required there)\n"
    "  --tool N          a tool change at the tool-change height and the length\n"
    "                    offset: T N M6, G43 H N (a stop to change it by hand on\n"
    "                    grbl and grblhal)\n"
    "  --coolant         coolant on (M8) while drilling, off (M9) at the end\n"
    "  --program N       the program number on fanuc and haas, 1 to 7999\n"
    "                    (default 1000)\n"
    "  --decimals N      decimals of the lengths and X and Y, where the control\n"
    "                    takes more than its default (fanuc 4 in mm, grbl and\n"
    "                    grblhal 4 in mm)\n"
    "  --spin-up S       seconds of dwell after M3, for the spindle to reach its\n"
    "                    speed (default 3 on grbl and grblhal, else 0)\n"
    "  --help            show this text\n"
    "  --version         show the name and version\n"
    "\n"
    "Lengths are absolute Z values in the work's coordinates, and must be so:\n"
    "depth < top < retract <= clearance. Numbers have at most four decimals and\n"
    "a magnitude below 1000000, and no more decimals than the control is\n"
    "written with: 4 on linuxcnc and mach3, else 3 in mm and 4 in inches.\n"
    "Where the control takes fewer decimals than the report prints, X and Y are\n"
    "rounded from the report's text, half away from zero, and the program says\n"
    "so.\n"
    "\n"
    "Exit status:\n"
    "  0  the program was written\n"
    "  1  the report could not be read, is not a report or holds no holes, a\n"
    "     hole's X or Y is 1000000 or more in magnitude, pecks written as moves\n"
    "     are more than 1000000, or the program, or this text, could not be\n"
    "     written\n"
    "  2  a wrong or missing argument\n";

constexpr companion::Usage kUsage{BOLTCIRCLE_VERSION, kSynopsis, kHelp};

// The options, each its index in kOptions.
enum OptionIndex {
  kUnit,
  kCycle,
  kDepth,
  kFeed,
  kRetract,
  kClearance,
  kPeck,
  kSpeed,
  kTool,
  kCoolant,
  kControl,
  kTop,
  kProgramNumber,
  kDecimals,
  kSpinUp
};
constexpr companion::Option kOptions[] = {
    {.name = "--unit"},    {.name = "--cycle"},
    {.name = "--depth"},   {.name = "--feed"},
    {.name = "--retract"}, {.name = "--clearance"},
    {.name = "--peck"},    {.name = "--speed"},
    {.name = "--tool"},    {.name = "--coolant", .takes_value = false},
    {.name = "--control"}, {.name = "--top"},
    {.name = "--program"}, {.name = "--decimals"},
    {.name = "--spin-up"},
};
constexpr companion::FileOperands kFiles = {2, "at most two files, REPORT and PROGRAM"};

struct Arguments {
  std::vector<std::optional<std::string>> values;
  std::string report = kDefaultReport;
  std::optional<std::string> program;
};

class Command {
 public:
  explicit Command(const Streams& streams) : io_(kProgram, streams, kUsage) {}

  int run(std::span<const char* const> args) {
    companion::CompanionArguments read =
        companion::read_arguments(args, kOptions, kFiles);
    if (const std::optional<int> status = io_.answer(read.outcome, read.error))
      return *status;
    Arguments given;
    given.values = std::move(read.values);
    if (!read.files.empty()) given.report = read.files[0];
    if (read.files.size() > 1) given.program = read.files[1];

    DrillingOptions options;
    if (std::optional<std::string> fault = take_options(given, options))
      return io_.usage_error(*fault);
    if (!given.program)
      given.program = companion::Companion::default_product(given.report, ".NGC");
    return write(given, options);
  }

 private:
  // The options from the arguments' text, or what is wrong with them.
  static std::optional<std::string> take_options(const Arguments& given,
                                                 DrillingOptions& options) {
    const auto& values = given.values;
    const auto text = [&](OptionIndex option) -> const std::optional<std::string>& {
      return values[option];
    };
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
      return name + ": " + what + ", found \"" + host::shown_text(value) + "\"";
    };

    if (!text(kUnit))
      return std::string(
          "--unit mm or --unit in is required: the report "
          "carries no unit");
    if (companion::same_name(*text(kUnit), "mm")) {
      options.unit = Unit::kMillimetre;
    } else if (companion::same_name(*text(kUnit), "in")) {
      options.unit = Unit::kInch;
    } else {
      return "--unit is mm or in, found \"" + host::shown_text(*text(kUnit)) + "\"";
    }
    if (text(kCycle)) {
      const std::string& cycle = *text(kCycle);
      if (companion::same_name(cycle, "g81")) {
        options.cycle = Cycle::kG81;
      } else if (companion::same_name(cycle, "g83")) {
        options.cycle = Cycle::kG83;
      } else if (companion::same_name(cycle, "g73")) {
        options.cycle = Cycle::kG73;
      } else if (companion::same_name(cycle, "moves")) {
        options.cycle = Cycle::kMoves;
      } else {
        return "--cycle is g81, g83, g73 or moves, found \"" + host::shown_text(cycle) +
               "\"";
      }
    }
    if (text(kControl)) {
      const std::optional<Control> control = control_named(*text(kControl));
      if (!control) {
        std::string names;
        for (const Profile& row : profiles())
          names += (names.empty() ? "" : ", ") + std::string(row.name);
        return "--control is one of " + names + ", found \"" +
               host::shown_text(*text(kControl)) + "\"";
      }
      options.control = *control;
    }
    if (!text(kDepth))
      return std::string("--depth is required: the Z of the holes' bottom");
    if (!text(kFeed))
      return std::string("--feed is required: the feed rate while drilling");
    if (!text(kSpeed))
      return std::string(
          "--speed is required: the spindle must turn before the drill meets the work");
    if (text(kTop))
      if (std::optional<std::string> fault = number(kTop, options.top)) return fault;
    options.retract = default_retract(options.unit, options.top);
    options.clearance = default_clearance(options.unit, options.top);
    for (const auto& [option, into] :
         {std::pair{kDepth, &options.depth}, std::pair{kFeed, &options.feed},
          std::pair{kSpeed, &options.speed}, std::pair{kRetract, &options.retract},
          std::pair{kClearance, &options.clearance}}) {
      if (!text(option)) continue;
      if (std::optional<std::string> fault = number(option, *into)) return fault;
    }
    for (const auto& [option, into] :
         {std::pair{kPeck, &options.peck}, std::pair{kSpinUp, &options.spin_up}}) {
      if (!text(option)) continue;
      if (std::optional<std::string> fault = number(option, into->emplace()))
        return fault;
    }
    const struct {
      OptionIndex option;
      std::optional<int>* into;
      int highest;  // of five digits at most
    } kWholeNumbers[] = {
        {kTool, &options.tool, kHighestTool},
        {kProgramNumber, &options.program_number, 99'999},
        {kDecimals, &options.decimals, 4},
    };
    for (const auto& whole : kWholeNumbers) {
      if (!text(whole.option)) continue;
      const std::string& value = *text(whole.option);
      int parsed = 0;
      bool digits = !value.empty() && value.size() <= 5;
      for (const char c : value) {
        digits = digits && c >= '0' && c <= '9';
        if (digits) parsed = parsed * 10 + (c - '0');
      }
      if (!digits || parsed < 1 || parsed > whole.highest)
        return std::string(kOptions[whole.option].name) + " is a number from 1 to " +
               std::to_string(whole.highest) + ", found \"" + host::shown_text(value) +
               "\"";
      whole.into->emplace(parsed);
    }
    options.coolant = values[kCoolant].has_value();
    return check_options(options);
  }

  int write(const Arguments& given, const DrillingOptions& options) {
    const std::optional<Report> report = io_.load(given.report);
    if (!report) return kFailed;
    std::variant<std::string, ProgramError> program =
        write_program(*report, options, BOLTCIRCLE_VERSION);
    if (const ProgramError* error = std::get_if<ProgramError>(&program)) {
      io_.message(companion::Companion::shown_report(given.report) + ": " +
                  error->message);
      return kFailed;
    }
    // Checked before the rename, which would put the program in the report's
    // place: "boltcircle-gcode ... plan.NGC" would write plan.NGC onto itself.
    if (io_.is_the_report(given.report, *given.program, "PROGRAM")) return kFailed;
    return io_.write(*given.program, std::get<std::string>(program)) ? kWritten : kFailed;
  }

  companion::Companion io_;
};

}  // namespace

int run_command(std::span<const char* const> args, const Streams& streams) {
  return Command(streams).run(args);
}

}  // namespace gcode
