#include "setup/command.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "companion/companion.h"
#include "companion/companion_arguments.h"
#include "host/shown_text.h"
#include "report/report_reader.h"
#include "setup/indexing.h"
#include "setup/setup_sheet.h"

#ifndef BOLTCIRCLE_VERSION
#error "BOLTCIRCLE_VERSION must name the version"
#endif

namespace setup {
namespace {

using companion::kStandardStream;
using reports::Report;

constexpr char kProgram[] = "boltcircle-setup";

constexpr char kSynopsis[] =
    "boltcircle-setup [--rotary RATIO] [--plates LIST] [REPORT [SHEET]]";

constexpr char kHelp[] =
    "Usage: boltcircle-setup [--rotary RATIO] [--plates LIST] [REPORT [SHEET]]\n"
    "\n"
    "Writes a plain-text setup sheet for making the holes of a boltcircle report\n"
    "on a manual machine, one row per hole in the report's order: X and Y, the\n"
    "move from the last hole, the chord to the next and the caliper readings\n"
    "across the holes. Reads REPORT (default KESTRAMO.DAT; - for standard input)\n"
    "and writes SHEET (default: REPORT with the extension .TXT; - for standard\n"
    "output, the default for a report from standard input). An earlier sheet is\n"
    "replaced whole, or kept as it was when the new one cannot be written.\n"
    "\n"
    "  --rotary RATIO    a rotary table of worm ratio RATIO (40, 72, 90, ...):\n"
    "                    each move as handwheel turns and the rest on the dial\n"
    "  --plates LIST     a dividing head's index plate circles, as 15,16,17 (or\n"
    "                    \"15, 16, 17\"): each move as crank turns and holes on a\n"
    "                    circle; the head's ratio is RATIO, 40 without --rotary\n"
    "  --help            show this text\n"
    "  --version         show the name and version\n"
    "\n"
    "Exit status:\n"
    "  0  the sheet was written\n"
    "  1  the report could not be read, is not a report or holds no holes, or\n"
    "     the sheet, or this text, could not be written\n"
    "  2  a wrong or missing argument\n";

constexpr companion::Usage kUsage{BOLTCIRCLE_VERSION, kSynopsis, kHelp};

// The options, each its index in kOptions.
enum OptionIndex { kRotary, kPlates };
constexpr companion::Option kOptions[] = {{.name = "--rotary"}, {.name = "--plates"}};
constexpr companion::FileOperands kFiles = {2, "at most two files, REPORT and SHEET"};

struct Arguments {
  std::vector<std::optional<std::string>> values;
  std::string report = kDefaultReport;
  std::optional<std::string> sheet;
};

// `text` as a whole number from 1 to `highest`, digits alone.
std::optional<std::uint32_t> whole_number(std::string_view text, std::uint32_t highest) {
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > highest) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return value;
}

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
    if (read.files.size() > 1) given.sheet = read.files[1];

    SheetOptions options;
    if (std::optional<std::string> fault = take_options(given, options))
      return io_.usage_error(*fault);
    if (!given.sheet)
      given.sheet = companion::Companion::default_product(given.report, ".TXT");
    return write(given, options);
  }

 private:
  // The options from the arguments' text, or what is wrong with them.
  static std::optional<std::string> take_options(const Arguments& given,
                                                 SheetOptions& options) {
    if (const std::optional<std::string>& ratio = given.values[kRotary]) {
      options.rotary = whole_number(*ratio, kHighestRatio);
      if (!options.rotary)
        return "--rotary: expected a whole number from 1 to " +
               std::to_string(kHighestRatio) + ", found \"" + host::shown_text(*ratio) +
               "\"";
    }
    if (const std::optional<std::string>& list = given.values[kPlates]) {
      const std::string_view all = *list;
      for (std::size_t at = 0;;) {
        const std::size_t comma = std::min(all.find(',', at), all.size());
        // Blanks after a comma, as people write a list: "15, 16, 17".
        std::string_view item = all.substr(at, comma - at);
        if (at > 0)
          item.remove_prefix(std::min(item.find_first_not_of(' '), item.size()));
        const std::optional<std::uint32_t> circle = whole_number(item, kMostCircleHoles);
        if (!circle)
          return "--plates: expected hole counts from 1 to " +
                 std::to_string(kMostCircleHoles) + " between commas, found \"" +
                 host::shown_text(*list) + "\"";
        options.plates.push_back(*circle);
        if (comma == all.size()) break;
        at = comma + 1;
      }
    }
    return std::nullopt;
  }

  int write(const Arguments& given, const SheetOptions& options) {
    const std::optional<Report> report = io_.load(given.report);
    if (!report) return kFailed;
    if (report->holes.empty()) {
      io_.message(companion::Companion::shown_report(given.report) +
                  ": the report holds no holes to set up");
      return kFailed;
    }
    const std::string sheet = write_sheet(*report, options, BOLTCIRCLE_VERSION);
    // Checked before the rename, which would put the sheet in the report's
    // place: "boltcircle-setup plan.TXT" would write plan.TXT onto itself.
    if (io_.is_the_report(given.report, *given.sheet, "SHEET")) return kFailed;
    return io_.write(*given.sheet, sheet) ? kWritten : kFailed;
  }

  companion::Companion io_;
};

}  // namespace

int run_command(std::span<const char* const> args, const Streams& streams) {
  return Command(streams).run(args);
}

}  // namespace setup
