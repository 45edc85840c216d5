// One run of a companion program's command on a fuzz input: the input as its
// standard input, its standard output and error taken back as text.
//   run_companion(plot::run_command, {"-"}, report) -> {0, "<?xml ...", ""}

#ifndef FUZZ_COMPANION_RUN_H_
#define FUZZ_COMPANION_RUN_H_

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "companion/companion.h"
#include "fuzz/fuzz_input.h"
#include "testing/files.h"

namespace fuzz {

using CompanionCommand = int (*)(std::span<const char* const>, const companion::Streams&);

struct CompanionOutcome {
  int status = 0;
  std::string out;
  std::string err;
};

inline CompanionOutcome run_companion(CompanionCommand command,
                                      std::vector<const char*> args,
                                      std::string_view input) {
  std::FILE* in = test_support::scratch_file();
  std::FILE* out = test_support::scratch_file();
  std::FILE* err = test_support::scratch_file();
  if (in == nullptr || out == nullptr || err == nullptr)
    fail("scratch files can be made");
  // An empty input may have no storage at all: fwrite wants a pointer.
  if (!input.empty()) std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  CompanionOutcome outcome;
  outcome.status = command(args, {in, out, err});
  outcome.out = test_support::read_back(out);
  outcome.err = test_support::read_back(err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return outcome;
}

}  // namespace fuzz

#endif  // FUZZ_COMPANION_RUN_H_
