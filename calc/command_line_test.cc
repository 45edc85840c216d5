/*
 * Tests the command line in two halves: how arguments become a command and a named wrong argument,
 * and how a command becomes text on one of two streams with an exit status. No process is started:
 * the parsing test passes argument arrays, and the answering tests pass files of their own as the
 * two streams, then read them back. Usage and failure messages are spelled out in full, so a
 * change of their wording must be made here too.
 */
#include "calc/command_line.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

#include "calc/run.h"
#include "testing/files.h"

namespace calc {
namespace {

TEST(CommandLine, NoArgumentsRunAndOnlyTheTwoOptionsAlone) {
  struct Case {
    std::vector<const char*> argv;
    Command command;
    const char* unknown;  // the argument a usage error names
  };
  for (const Case& c : {
           // Of two wrong arguments the first is named, "y" before "x". After a valid option the
           // next argument is named even if it is an option itself, so --help --version gives
           // "--version".
           Case{{"boltcircle"}, Command::kRun, nullptr},
           Case{{}, Command::kRun, nullptr},  // argc 0: no name either
           Case{{"boltcircle", "--help"}, Command::kHelp, nullptr},
           Case{{"boltcircle", "--version"}, Command::kVersion, nullptr},
           Case{{"boltcircle", "-h"}, Command::kUsageError, "-h"},
           Case{{"boltcircle", "--HELP"}, Command::kUsageError, "--HELP"},
           Case{{"boltcircle", "--help="}, Command::kUsageError, "--help="},
           Case{{"boltcircle", ""}, Command::kUsageError, ""},
           Case{{"boltcircle", "--"}, Command::kUsageError, "--"},
           Case{{"boltcircle", "KESTRAMO.DAT"}, Command::kUsageError, "KESTRAMO.DAT"},
           Case{{"boltcircle", "--help", "--version"}, Command::kUsageError, "--version"},
           Case{{"boltcircle", "--version", "x"}, Command::kUsageError, "x"},
           Case{{"boltcircle", "y", "x"}, Command::kUsageError, "y"},
       }) {
    std::string shown;
    for (const char* arg : c.argv) shown += std::string(" '") + arg + "'";
    SCOPED_TRACE(shown);
    // The vector has no closing null pointer, so argc alone bounds what may be read; for the empty
    // vector data() may itself be null.
    const int argc = static_cast<int>(c.argv.size());
    EXPECT_EQ(parse_command_line(argc, c.argv.data()), c.command);
    const char* const unknown = unknown_argument(argc, c.argv.data());
    // An empty argument is still a wrong one: it must come back as "", while nullptr is kept for
    // no usage error.
    if (c.unknown == nullptr) {
      EXPECT_EQ(unknown, nullptr);
    } else {
      EXPECT_STREQ(unknown, c.unknown);
    }
  }
}

TEST(CommandLine, TheUsageErrorNamesTheArgumentWithControlsEscaped) {
  EXPECT_EQ(
      usage_error_text("-h"),
      "boltcircle: unknown argument \"-h\"; usage: boltcircle [--help | --version]\n");
  // ESC and CR become four visible characters each, \x1b and \x0d; the printable [2J between them
  // stays.
  EXPECT_EQ(usage_error_text("\x1b[2J\r"),
            "boltcircle: unknown argument \"\\x1b[2J\\x0d\"; usage: boltcircle [--help | "
            "--version]\n");
}

// The rewind also flushes what was written, and C requires such a repositioning between writing
// and reading one stream. The file stays open for the caller to close.
std::string read_back(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c = std::getc(file); c != EOF; c = std::getc(file))
    text += static_cast<char>(c);
  return text;
}

TEST(CommandLine, AnswersGoToTheirStreamWithTheirStatus) {
  struct Case {
    Command command;
    int status;
    std::string out, errors;
  };
  for (const Case& c : {
           Case{Command::kHelp, 0, kHelpText, ""},
           Case{Command::kVersion, 0, "boltcircle 1.0.0\n", ""},
           Case{Command::kUsageError, 2, "",
                "boltcircle: unknown argument \"\"; usage: boltcircle [--help | "
                "--version]\n"},
           Case{Command::kRun, -1, "", ""},
       }) {
    SCOPED_TRACE(static_cast<int>(c.command));
    std::FILE* const out = test_support::scratch_file();
    std::FILE* const errors = test_support::scratch_file();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(errors, nullptr);
    // No unknown argument is passed, hence the empty quotes in the usage error's row.
    EXPECT_EQ(answer_command(c.command, out, errors), c.status);
    EXPECT_EQ(read_back(out), c.out);
    EXPECT_EQ(read_back(errors), c.errors);
    std::fclose(out);
    std::fclose(errors);
  }
}

TEST(CommandLine, HelpOrVersionThatStandardOutputDoesNotTakeFailsWithTheReason) {
#ifdef _WIN32
  constexpr char kNullDevice[] = "NUL";
  constexpr bool kFull = false;  // no device on which every write fails
#else
  constexpr char kNullDevice[] = "/dev/null";
  const bool kFull = ::access("/dev/full", W_OK) == 0;
#endif
  for (const Command command : {Command::kHelp, Command::kVersion}) {
    SCOPED_TRACE(static_cast<int>(command));
    // Closed at the start: the null device in its place takes the text, lost.
    std::FILE* const null = std::fopen(kNullDevice, "w");
    std::FILE* const errors = test_support::scratch_file();
    ASSERT_NE(null, nullptr);
    ASSERT_NE(errors, nullptr);
    // The null device accepts every write, so only the last argument can cause this failure.
    EXPECT_EQ(answer_command(command, null, errors, true), kAnswerLostStatus);
    EXPECT_EQ(read_back(errors), "boltcircle: standard output: Bad file descriptor\n");
    std::fclose(null);
    std::fclose(errors);
    if (kFull) {
      std::FILE* const device = std::fopen("/dev/full", "w");
      std::FILE* const full_errors = test_support::scratch_file();
      ASSERT_NE(device, nullptr);
      ASSERT_NE(full_errors, nullptr);
      // Here the flag stays false and the stream itself must fail. A short text can wait in the
      // buffer, so the error may appear only at a flush.
      EXPECT_EQ(answer_command(command, device, full_errors), kAnswerLostStatus);
      EXPECT_EQ(read_back(full_errors),
                "boltcircle: standard output: No space left on device\n");
      std::fclose(device);
      std::fclose(full_errors);
    }
  }
}

TEST(CommandLine, TheUsageErrorIsOneLineAndTheHelpNamesTheReportAndStatuses) {
  const std::string usage = usage_error_text("-h");
  // The first line end is also the last character, so there is exactly one.
  EXPECT_EQ(usage.find('\n'), usage.size() - 1);
  EXPECT_EQ(usage.rfind("boltcircle: ", 0), 0u);
  const std::string help = kHelpText;
  EXPECT_EQ(help.rfind("Usage: boltcircle [--help | --version]\n", 0), 0u);
  for (const char* needed : {kReportName, "Exit status:", "  0  ", "  1  ", "  2  "})
    EXPECT_NE(help.find(needed), std::string::npos) << needed;
}

}  // namespace
}  // namespace calc
