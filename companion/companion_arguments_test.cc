#include "companion/companion_arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace companion {
namespace {

using Kind = Argument::Kind;

constexpr Option kOptions[] = {
    {.name = "--coolant", .takes_value = false},
    {.name = "--unit"},
    {.name = "--depth"},
};
constexpr FileOperands kTwoFiles = {2, "at most two files, REPORT and PROGRAM"};

std::vector<std::optional<std::string>> values(std::optional<std::string> coolant,
                                               std::optional<std::string> unit,
                                               std::optional<std::string> depth) {
  return {std::move(coolant), std::move(unit), std::move(depth)};
}

TEST(ReadArguments, TakesEachOptionOnceWithItsValueAndTheFiles) {
  const struct Case {
    std::vector<const char*> args;
    std::vector<std::optional<std::string>> values;
    std::vector<std::string> files;
  } kCases[] = {
      {{}, values({}, {}, {}), {}},
      {{"--unit", "mm", "--depth=-8", "a.dat", "a.ngc"},
       values({}, "mm", "-8"),
       {"a.dat", "a.ngc"}},
      {{"a.dat", "--coolant", "--depth", "1"}, values("", {}, "1"), {"a.dat"}},
      // The value is the next argument unless it begins with "--": "-8" and
      // "-" are values; after "=" anything is.
      {{"--depth", "-8", "-"}, values({}, {}, "-8"), {"-"}},
      {{"--depth", "-", "a"}, values({}, {}, "-"), {"a"}},
      {{"--unit=--depth", "1"}, values({}, "--depth", {}), {"1"}},
      {{"--unit=--", "--depth=", "--", "--help"}, values({}, "--", ""), {"--help"}},
      {{"--unit="}, values({}, "", {}), {}},
      {{"--depth=a=b"}, values({}, {}, "a=b"), {}},
      {{"-", "-"}, values({}, {}, {}), {"-", "-"}},
      {{"--", "--unit", "--"}, values({}, {}, {}), {"--unit", "--"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CompanionArguments read = read_arguments(c.args, kOptions, kTwoFiles);
    EXPECT_EQ(read.outcome, Kind::kEnd);
    EXPECT_EQ(read.values, c.values);
    EXPECT_EQ(read.files, c.files);
    EXPECT_EQ(read.error, "");
  }
}

TEST(SameName, LettersInEitherCaseAndNothingElse) {
  EXPECT_TRUE(same_name("MM", "mm"));
  EXPECT_TRUE(same_name("G83", "g83"));
  EXPECT_TRUE(same_name("GrblHAL", "grblhal"));
  EXPECT_FALSE(same_name("mm ", "mm"));
  EXPECT_FALSE(same_name("m", "mm"));
  EXPECT_FALSE(same_name("", "mm"));
  EXPECT_FALSE(same_name("g8\x33", "g82"));
}

TEST(ReadArguments, StopsAtTheFirstHelpVersionOrUsageError) {
  const struct Case {
    std::vector<const char*> args;
    Kind outcome;
    const char* error;
  } kCases[] = {
      {{"--help"}, Kind::kHelp, ""},
      {{"--unit", "mm", "--version", "--bad"}, Kind::kVersion, ""},
      {{"a", "b", "--help", "c"}, Kind::kHelp, ""},
      {{"--bad", "--help"}, Kind::kUsageError, "unknown option --bad"},
      {{"--unit"}, Kind::kUsageError, "--unit needs a value"},
      {{"--unit", "mm", "--depth"}, Kind::kUsageError, "--depth needs a value"},
      // An option where a value belongs: the value is missing.
      {{"--depth", "--feed", "1"},
       Kind::kUsageError,
       "--depth needs a value, found \"--feed\""},
      {{"--unit", "--", "a"}, Kind::kUsageError, "--unit needs a value, found \"--\""},
      {{"--unit", "--\x1b[2J"},
       Kind::kUsageError,
       "--unit needs a value, found \"--\\x1b[2J\""},
      // Missing beats given twice: the value is looked for first.
      {{"--depth", "1", "--depth"}, Kind::kUsageError, "--depth needs a value"},
      {{"--unit", "mm", "--unit=in"}, Kind::kUsageError, "--unit given twice"},
      {{"--unit=", "--unit="}, Kind::kUsageError, "--unit given twice"},
      {{"--coolant", "--coolant"}, Kind::kUsageError, "--coolant given twice"},
      {{"--coolant=yes"}, Kind::kUsageError, "unknown option --coolant=yes"},
      {{"--units", "mm"}, Kind::kUsageError, "unknown option --units"},
      {{"--depthx=1"}, Kind::kUsageError, "unknown option --depthx=1"},
      {{"-x"}, Kind::kUsageError, "unknown option -x"},
      {{"--\x1b]0;t\a"}, Kind::kUsageError, "unknown option --\\x1b]0;t\\x07"},
      {{"a", "b", "c", "--help"},
       Kind::kUsageError,
       "at most two files, REPORT and PROGRAM"},
      {{"--unit", "mm", "--unit", "in", "a", "b", "c"},
       Kind::kUsageError,
       "--unit given twice"},
      {{"a", "b", "c", "--unit", "mm", "--unit", "in"},
       Kind::kUsageError,
       "at most two files, REPORT and PROGRAM"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CompanionArguments read = read_arguments(c.args, kOptions, kTwoFiles);
    EXPECT_EQ(read.outcome, c.outcome);
    EXPECT_EQ(read.error, c.error);
  }
}

TEST(ReadArguments, CountsFilesAgainstItsOwnLimit) {
  const std::vector<const char*> one = {"m.txt"};
  const std::vector<const char*> two = {"m.txt", "n.txt"};
  constexpr FileOperands kOneFile = {1, "at most one file, MEASUREMENTS"};
  EXPECT_EQ(read_arguments(one, kOptions, kOneFile).files,
            std::vector<std::string>{"m.txt"});
  const CompanionArguments read = read_arguments(two, kOptions, kOneFile);
  EXPECT_EQ(read.outcome, Kind::kUsageError);
  EXPECT_EQ(read.error, "at most one file, MEASUREMENTS");
}

TEST(HelpOrVersion, IsTheUsageOrTheVersionLine) {
  EXPECT_EQ(help_or_version(Kind::kHelp, "boltcircle-fit", "1.0.0", "Usage: x\n"),
            "Usage: x\n");
  EXPECT_EQ(help_or_version(Kind::kVersion, "boltcircle-fit", "1.0.0", "Usage: x\n"),
            "boltcircle-fit 1.0.0\n");
  for (const Kind kind : {Kind::kEnd, Kind::kOption, Kind::kFile, Kind::kUsageError})
    EXPECT_EQ(help_or_version(kind, "boltcircle-fit", "1.0.0", "Usage: x\n"),
              std::nullopt);
}

// One argument as the scanner gave it: the value, the file or the error.
struct Seen {
  Argument::Kind kind;
  std::size_t index;
  std::string text;
  bool operator==(const Seen&) const = default;
  friend void PrintTo(const Seen& seen, std::ostream* os) {
    *os << static_cast<int>(seen.kind) << " " << seen.index << " \"" << seen.text << "\"";
  }
};

// The scanner gives each option as it comes, twice if given twice, and says
// what a missing value should be in the option's own words.
TEST(ArgumentScanner, GivesEachArgumentInOrder) {
  constexpr Option kPlotOptions[] = {
      {.name = "--unit", .needs = "mm or in"},
      {.name = "--format", .needs = "svg or dxf"},
  };
  constexpr FileOperands kFiles = {2, "at most two files, REPORT and DRAWING"};
  const struct Case {
    std::vector<const char*> args;
    std::vector<Seen> seen;  // then kEnd
  } kCases[] = {
      {{"--unit", "mm", "--unit=in", "r.dat", "--format", "dxf", "d.dxf"},
       {{Kind::kOption, 0, "mm"},
        {Kind::kOption, 0, "in"},
        {Kind::kFile, 0, "r.dat"},
        {Kind::kOption, 1, "dxf"},
        {Kind::kFile, 1, "d.dxf"}}},
      {{"--unit"}, {{Kind::kUsageError, 0, "--unit needs mm or in"}}},
      {{"--format=", "--format"},
       {{Kind::kOption, 1, ""}, {Kind::kUsageError, 0, "--format needs svg or dxf"}}},
      {{"--version", "--help"}, {{Kind::kVersion, 0, ""}, {Kind::kHelp, 0, ""}}},
      {{"--", "--version"}, {{Kind::kFile, 0, "--version"}}},
      // Nothing after a usage error.
      {{"a", "b", "c", "d"},
       {{Kind::kFile, 0, "a"},
        {Kind::kFile, 1, "b"},
        {Kind::kUsageError, 0, "at most two files, REPORT and DRAWING"}}},
      {{"--scale", "2", "a"}, {{Kind::kUsageError, 0, "unknown option --scale"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ArgumentScanner scanner(c.args, kPlotOptions, kFiles);
    std::vector<Seen> seen;
    for (Argument argument = scanner.next(); argument.kind != Kind::kEnd;
         argument = scanner.next()) {
      ASSERT_LT(seen.size(), c.args.size() + 1) << "no end";
      seen.push_back({argument.kind, argument.index,
                      argument.kind == Kind::kUsageError ? argument.error
                                                         : std::string(argument.text)});
    }
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(scanner.next().kind, Kind::kEnd);
  }
}

}  // namespace
}  // namespace companion
