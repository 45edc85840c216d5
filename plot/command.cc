#include "plot/command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "pc/output_file.h"
#include "pc/shown_text.h"
#include "plot/report_reader.h"
#include "plot/svg_drawing.h"

#ifndef BOLTCIRCLE_VERSION
#error "BOLTCIRCLE_VERSION must name the version"
#endif

namespace plot {
namespace {

namespace fs = std::filesystem;

constexpr char kProgram[] = "boltcircle-plot";
constexpr char kStandardStream[] = "-";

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
        return write_output(kUsage);
      }
      if (!options_ended && arg == "--version") {
        return write_output(std::string(kProgram) + " " + BOLTCIRCLE_VERSION + "\n");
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
    std::string text;
    if (!read_all(options.report, text)) return kFailed;
    ReadError error;
    const std::optional<Report> report = read_report(text, error);
    if (!report) {
      message(shown_report(options.report) + ": line " + std::to_string(error.line) +
              ": " + error.message);
      return kFailed;
    }
    const std::optional<std::string> svg = draw_svg(*report, options.scale);
    if (!svg) {
      message(shown_report(options.report) +
              ": the drawing reaches beyond the range of numbers");
      return kFailed;
    }
    if (*options.drawing == kStandardStream) return write_output(*svg);
    // Checked before the rename, which would put the drawing in the report's
    // place: "boltcircle-plot plan.SVG" draws plan.SVG onto itself.
    std::error_code unknown;
    if (options.report != kStandardStream &&
        fs::equivalent(options.report, *options.drawing, unknown)) {
      message(pc::shown_text(*options.drawing) +
              ": is the report itself; name another SVG");
      return kFailed;
    }
    return write_drawing(*options.drawing, *svg) ? kDrawn : kFailed;
  }

  // The drawing in place of an earlier one, whole or not at all.
  bool write_drawing(const std::string& path, std::string_view bytes) {
    pc::OutputFile file;
    int error = file.open(path.c_str());
    if (error != 0 && file.refusing_directory() != nullptr) {
      message("cannot make a file in " + pc::shown_text(file.refusing_directory()) +
              ": " + std::strerror(error));
      return false;
    }
    if (error == 0 && file.in_place())
      message(
          pc::shown_text(path) +
          ": its directory does not let it be replaced, so it is written in place, not "
          "whole or nothing");
    if (error == 0) error = file.write(bytes);
    if (error == 0) error = file.commit();
    if (error != 0) {
      message(pc::shown_text(path) + ": " + std::strerror(error));
      return false;
    }
    return true;
  }

  bool read_all(const std::string& name, std::string& text) {
    const bool standard = name == kStandardStream;
    // A standard input that was closed reads as the null device: no report,
    // but no empty one either.
    std::FILE* file = nullptr;
    int open_error = EBADF;
    if (!standard) {
      file = std::fopen(name.c_str(), "rb");
      open_error = errno;
    } else if (!streams_.in_was_closed) {
      file = streams_.in;
    }
    const std::string shown = shown_report(name);
    if (file == nullptr) {
      message(shown + ": " + std::strerror(open_error));
      return false;
    }
    // One byte beyond the longest report is enough for read_report to refuse
    // the text: /dev/zero is read no further.
    char block[65536];
    std::size_t got = 0;
    while (text.size() <= kLongestReport &&
           (got = std::fread(block, 1,
                             std::min(sizeof block, kLongestReport + 1 - text.size()),
                             file)) > 0)
      text.append(block, got);
    const bool failed = std::ferror(file) != 0;
    const int cause = errno;
    if (!standard) std::fclose(file);
    if (failed) {
      message(shown + ": " + std::strerror(cause));
      return false;
    }
    return true;
  }

  // The report as messages name it.
  static std::string shown_report(const std::string& name) {
    return name == kStandardStream ? "standard input" : pc::shown_text(name);
  }

  // `bytes` on standard output, where they are the product: a closed or
  // failing standard output fails the command, as any lost drawing does.
  int write_output(std::string_view bytes) {
    int error = streams_.out_was_closed ? EBADF : 0;
    if (error == 0) {
      errno = 0;
      if (std::fwrite(bytes.data(), 1, bytes.size(), streams_.out) != bytes.size() ||
          std::fflush(streams_.out) != 0 || std::ferror(streams_.out) != 0)
        error = errno != 0 ? errno : EIO;
    }
    if (error == 0) return kDrawn;
    message(std::string("standard output: ") + std::strerror(error));
    return kFailed;
  }

  int usage_error(const std::string& text) {
    message(text + "; usage: " + kSynopsis);
    return kUsageError;
  }

  void message(const std::string& text) {
    std::fprintf(streams_.err, "%s: %s\n", kProgram, text.c_str());
  }

  const Streams& streams_;
};

}  // namespace

int run_command(std::span<const char* const> args, const Streams& streams) {
  return Command(streams).run(args);
}

}  // namespace plot
