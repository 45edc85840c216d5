#include "gcode/drilling_program.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace gcode {
namespace {

using reports::HoleRow;
using reports::Report;
using reports::ReportNumber;

// A number of the report's head as a comment shows it.
std::string shown_number(const ReportNumber& number) {
  if (number.text.size() <= kWidestShownNumber) return number.text;
  char text[32];
  std::snprintf(text, sizeof text, "about %.4e", number.value);
  return text;
}

const char* cycle_code(Cycle cycle) {
  switch (cycle) {
    case Cycle::kG81:
      return "G81";
    case Cycle::kG83:
      return "G83";
    case Cycle::kG73:
      return "G73";
    case Cycle::kMoves:
      break;
  }
  return "G0 and G1";
}

// A spindle speed as machinists write it: "1200", "1250.5".
std::string speed_text(TenThousandths speed) {
  std::string text = four_decimals(speed);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

bool pecks(Cycle cycle) {
  return cycle == Cycle::kG83 || cycle == Cycle::kG73;
}

// The program as it grows, one line at a time.
class Program {
 public:
  explicit Program(std::size_t holes) { text_.reserve(1024 + holes * 96); }

  Program& operator<<(std::string_view part) {
    text_ += part;
    return *this;
  }
  Program& operator<<(TenThousandths value) { return *this << four_decimals(value); }
  Program& operator<<(int value) { return *this << std::to_string(value); }

  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

void write_head(Program& out, const Report& report, const DrillingOptions& options,
                const char* version) {
  out << "%\n(boltcircle-gcode " << version << ": "
      << static_cast<int>(report.holes.size())
      << (report.holes.size() == 1 ? " hole" : " holes") << " drilled with "
      << cycle_code(options.cycle) << ", in "
      << (options.unit == Unit::kInch ? "inches" : "millimetres") << ")\n";
  const struct {
    const char* label;
    const ReportNumber& number;
    const char* unit;
  } kValues[] = {
      {"radius of bolt circle", report.radius, ""},
      {"bolt hole diameter", report.hole_diameter, ""},
      {"spacing between hole edges", report.spacing, ""},
      {"angular offset of first hole", report.angular_offset, " deg"},
      {"X offset of bolt circle center", report.x_offset, ""},
      {"Y offset of bolt circle center", report.y_offset, ""},
  };
  for (const auto& value : kValues)
    out << "(" << value.label << " " << shown_number(value.number) << value.unit << ")\n";
  out << "(depth " << options.depth << " retract " << options.retract << " clearance "
      << options.clearance << " feed " << options.feed;
  if (options.peck) out << " peck " << *options.peck;
  out << ")\n";
  out << "G17 G90 G94 G54 " << (options.unit == Unit::kInch ? "G20" : "G21") << "\n";
  if (options.tool) out << "T" << *options.tool << " M6\nG43 H" << *options.tool << "\n";
  if (options.speed) out << "S" << speed_text(*options.speed) << " M3\n";
  if (options.coolant) out << "M8\n";
  out << "G0 Z" << options.clearance << "\n";
}

// The lines after each hole's move with --cycle moves, the same for every
// hole: written once.
std::string plunge_lines(const DrillingOptions& options) {
  Program out(0);
  out << "G0 Z" << options.retract << "\nG1 Z" << options.depth << " F" << options.feed
      << "\nG0 Z" << options.clearance << "\n";
  return out.take();
}

void write_hole(Program& out, const HoleRow& hole, bool first,
                const DrillingOptions& options, const std::string& plunge) {
  if (options.cycle == Cycle::kMoves) {
    out << "G0 X" << hole.x.text << " Y" << hole.y.text << " (hole " << hole.number
        << ")\n"
        << plunge;
    return;
  }
  if (first) out << "G98 " << cycle_code(options.cycle) << " ";
  out << "X" << hole.x.text << " Y" << hole.y.text;
  if (first) {
    out << " Z" << options.depth << " R" << options.retract;
    if (options.peck) out << " Q" << *options.peck;
    out << " F" << options.feed;
  }
  out << " (hole " << hole.number << ")\n";
}

}  // namespace

TenThousandths default_retract(Unit unit) {
  return unit == Unit::kInch ? 1'000 : 20'000;
}

TenThousandths default_clearance(Unit unit) {
  return unit == Unit::kInch ? 5'000 : 100'000;
}

std::optional<std::string> check_options(const DrillingOptions& options) {
  if (options.feed <= 0) return "--feed must be above zero";
  if (options.speed && *options.speed <= 0) return "--speed must be above zero";
  if (options.tool && (*options.tool < 1 || *options.tool > kHighestTool))
    return "--tool is a number from 1 to " + std::to_string(kHighestTool);
  if (pecks(options.cycle) && !options.peck)
    return std::string("--cycle ") + (options.cycle == Cycle::kG83 ? "g83" : "g73") +
           " needs --peck, the depth of each peck";
  if (!pecks(options.cycle) && options.peck)
    return "--peck is for --cycle g83 and g73 only";
  if (options.peck && *options.peck <= 0) return "--peck must be above zero";
  if (options.depth >= options.retract)
    return "the depth " + four_decimals(options.depth) +
           " is not below the retract plane " + four_decimals(options.retract);
  if (options.retract > options.clearance)
    return "the retract plane " + four_decimals(options.retract) +
           " is above the clearance " + four_decimals(options.clearance);
  return std::nullopt;
}

std::variant<std::string, ProgramError> write_program(const Report& report,
                                                      const DrillingOptions& options,
                                                      const char* version) {
  if (report.holes.empty())
    return ProgramError{ProgramError::kNoHoles, 0, "the report holds no holes to drill"};
  for (const HoleRow& hole : report.holes) {
    for (const auto& [axis, number] :
         {std::pair{"X", &hole.x}, std::pair{"Y", &hole.y}}) {
      if (std::fabs(number->value) < kCoordinateLimit) continue;
      return ProgramError{ProgramError::kCoordinateTooLarge, hole.number,
                          "hole " + std::to_string(hole.number) + ": " + axis + " " +
                              shown_number(*number) +
                              " is 1000000 or more in magnitude, beyond any machine"};
    }
  }

  Program out(report.holes.size());
  write_head(out, report, options, version);
  const std::string plunge = plunge_lines(options);
  for (std::size_t i = 0; i < report.holes.size(); ++i)
    write_hole(out, report.holes[i], i == 0, options, plunge);
  if (options.cycle != Cycle::kMoves) out << "G80\nG0 Z" << options.clearance << "\n";
  if (options.coolant) out << "M9\n";
  out << "M5\nM30\n%\n";
  return out.take();
}

}  // namespace gcode
