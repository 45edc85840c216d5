#include "plot/command.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "pc/shown_text.h"
#include "plot/svg_drawing.h"
#include "report/companion.h"
#include "report/report_reader.h"

#ifndef BOLTCIRCLE_VERSION
#error "BOLTCIRCLE_VERSION must name the version"
#endif

namespace plot {
namespace {

using reports::kLongestReport;
using reports::Report;

namespace fs = std::filesystem;

constexpr char kProgram[] = "boltcircle-plot";
using reports::kStandardStream;

constexpr char kSynopsis[] = "boltcircle-plot [--unit mm|in] [REPORT [SVG]]";

constexpr char kUsage[] =
    "Usage: boltcircle-plot [--unit mm|in] [REPORT [SVG]]\n"
    "\n"
    "Draws a boltcircle report as an SVG picture: the bolt circle, its centre,\n"
    "the angular offset and every hole, numbered, with a caption of the\n"
    "report's values. Reads REPORT (default KESTRAMO.DAT; - for standard input)\n"
    "and writes SVG (default: REPORT with the extension .SVG; - for standard\n"
    "output, the default for a report from standard input). An earlier drawing\n"
    "is replaced whole, or kept as it was when the new one cannot be written.\n"
    "\n"
    "  --unit mm  true to size: one report unit is one millimetre on paper\n"
    "  --unit in  true to size: one report unit is one inch on paper\n"
    "  --help     show this text\n"
    "  --version  show the name and version\n"
    "\n"
    "Without --unit the larger side of the drawing is 180 mm. Printed at 100 %,\n"
    "a true-size drawing is a drilling template.\n"
    "\n"
    "Exit status:\n"
    "  0  the drawing was written\n"
    "  1  the report could not be read or is not a report (the line and what\n"
    "     was expected are on standard error; no report is longer than\n"
    "     31382937 bytes), or the drawing, or this text, could not be written\n"
    "  2  a wrong argument\n";

static_assert(kLongestReport == 31'382'937, "the usage above names the longest report");

struct Options {
  Scale scale = Scale::kPage;
  std::string report = kDefaultReport;
  std::optional<std::string> drawing;
};

class Command {
 public:
  explicit Command(const Streams& streams) : streams_(streams) {}

  int run(std::span<const char* const> args) {
    Options options;
    int files = 0;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string_view arg = args[i];
      if (!options_ended && arg == "--help") {
        return io_.write(reports::kStandardStream, kUsage) ? kDrawn : kFailed;
      }
      if (!options_ended && arg == "--version") {
        return io_.write(reports::kStandardStream,
                         std::string(kProgram) + " " + BOLTCIRCLE_VERSION + "\n")
                   ? kDrawn
                   : kFailed;
      }
      if (!options_ended && (arg == "--unit" || arg.starts_with("--unit="))) {
        std::string_view unit;
        if (arg == "--unit") {
          if (i + 1 == args.size()) return usage_error("--unit needs mm or in");
          unit = args[++i];
        } else {
          unit = arg.substr(7);
        }
        if (unit == "mm") {
          options.scale = Scale::kMillimetre;
        } else if (unit == "in") {
          options.scale = Scale::kInch;
        } else {
          return usage_error("--unit is mm or in");
        }
        continue;
      }
      if (!options_ended && arg == "--") {
        options_ended = true;
        continue;
      }
      if (!options_ended && arg.size() > 1 && arg.front() == '-')
        return usage_error("unknown option " + pc::shown_text(arg));
      if (files == 2) return usage_error("at most two files, REPORT and SVG");
      (files++ == 0 ? options.report : options.drawing.emplace()) = arg;
    }
    if (!options.drawing) {
      options.drawing = options.report == kStandardStream
                            ? std::string(kStandardStream)
                            : fs::path(options.report).replace_extension(".SVG").string();
    }
    return draw(options);
  }

 private:
  int draw(const Options& options) {
    const std::optional<Report> report = io_.load(options.report);
    if (!report) return kFailed;
    const std::optional<std::string> svg = draw_svg(*report, options.scale);
    if (!svg) {
      io_.message(reports::Companion::shown_report(options.report) +
                  ": the drawing reaches beyond the range of numbers");
      return kFailed;
    }
    // Checked before the rename, which would put the drawing in the report's
    // place: "boltcircle-plot plan.SVG" draws plan.SVG onto itself.
    if (io_.is_the_report(options.report, *options.drawing, "SVG")) return kFailed;
    return io_.write(*options.drawing, *svg) ? kDrawn : kFailed;
  }

  int usage_error(const std::string& text) {
    message(text + "; usage: " + kSynopsis);
    return kUsageError;
  }

  void message(const std::string& text) { io_.message(text); }

  const Streams& streams_;
  reports::Companion io_{kProgram, streams_};
};

}  // namespace

int run_command(std::span<const char* const> args, const Streams& streams) {
  return Command(streams).run(args);
}

}  // namespace plot
