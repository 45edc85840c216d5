#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>
#include <vector>

#include "testing/e2e_child.h"

namespace test_support {

namespace {

// Whether `dir` holds a file whose name starts with `prefix`.
bool has_file_starting(const fs::path& dir, const std::string& prefix) {
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error))
    if (it->path().filename().string().rfind(prefix, 0) == 0) return true;
  return false;
}

// Waits until `dir` holds a file starting with `prefix`, or `child` has
// ended (10 s at most); false when no such file came.
bool wait_for_file(pid_t child, const fs::path& dir, const std::string& prefix) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < give_up) {
    if (has_file_starting(dir, prefix)) return true;
    siginfo_t ended{};
    if (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) !=
            0 ||
        ended.si_pid != 0)
      return false;
  }
  return false;
}

}  // namespace

bool have_full_device() {
  return ::access("/dev/full", W_OK) == 0;
}

ChildOutcome run_program(const char* program, const ChildRun& run) {
  const auto [answers, console, errors] = prepare_stream_files(run);

  // The argument vector is made before the fork: the child may not allocate.
  std::vector<const char*> argv = {program};
  for (const std::string& argument : run.arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);

  int pipe_ends[2] = {-1, -1};
  if (run.stdout_as == ChildRun::Stdout::kBrokenPipe) {
    if (::pipe(pipe_ends) != 0) return {};
    ::close(pipe_ends[0]);
  }

  const pid_t child = ::fork();
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    auto redirect = [](const char* path, int flags, int fd) {
      const int opened = ::open(path, flags, 0644);
      if (opened < 0 || ::dup2(opened, fd) < 0) ::_exit(126);
      ::close(opened);
    };
    if (::chdir(run.dir.c_str()) != 0) ::_exit(126);
    redirect(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
    if (run.stdin_closed) {
      ::close(STDIN_FILENO);
    } else {
      redirect(answers.c_str(), O_RDONLY, STDIN_FILENO);
    }
    switch (run.stdout_as) {
      case ChildRun::Stdout::kFile:
        redirect(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
        break;
      case ChildRun::Stdout::kClosed:
        ::close(STDOUT_FILENO);
        break;
      case ChildRun::Stdout::kFull:
        redirect("/dev/full", O_WRONLY, STDOUT_FILENO);
        break;
      case ChildRun::Stdout::kBrokenPipe:
        if (::dup2(pipe_ends[1], STDOUT_FILENO) < 0) ::_exit(126);
        ::close(pipe_ends[1]);
        break;
    }
    // The test runner may ignore SIGPIPE, and an ignored signal stays ignored
    // across exec: the program must meet the default.
    ::signal(SIGPIPE, SIG_DFL);
    // Likewise the signal the test sends (nohup ignores SIGHUP).
    if (run.signal != 0) {
      ::signal(run.signal, SIG_DFL);
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
    }
    if (run.unprivileged && ::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
          ::setuid(kNobody) != 0)
        ::_exit(126);
    }
    if (run.file_size_limit != kNoFileSizeLimit) {
      const rlimit limit{static_cast<rlim_t>(run.file_size_limit),
                         static_cast<rlim_t>(run.file_size_limit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
      // As a shell's ulimit leaves it: SIGXFSZ at its default, which ends
      // the program unless it sees to it.
      ::signal(SIGXFSZ, SIG_DFL);
    }
    if (run.address_space_limit != kNoFileSizeLimit) {
      const rlimit limit{static_cast<rlim_t>(run.address_space_limit),
                         static_cast<rlim_t>(run.address_space_limit)};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
    }
    ::execv(program, const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  if (pipe_ends[1] >= 0) ::close(pipe_ends[1]);
  ChildOutcome outcome;
  if (child > 0 && run.signal != 0) {
    if (run.signal_once_file.empty()) {
      std::this_thread::sleep_for(run.signal_after);
    } else if (wait_for_file(child, run.dir, run.signal_once_file)) {
      std::this_thread::sleep_for(run.signal_after);
      outcome.signal_met_file = has_file_starting(run.dir, run.signal_once_file);
    }
    outcome.signalled = ::kill(child, run.signal) == 0;
  }

  int raw = 0;
  if (child < 0 || ::waitpid(child, &raw, 0) != child) return outcome;
  outcome.exited = WIFEXITED(raw);
  outcome.status = outcome.exited ? WEXITSTATUS(raw) : WTERMSIG(raw);
  outcome.console = read_file(console);
  outcome.errors = read_file(errors);
  return outcome;
}

}  // namespace test_support
