#include "pc/signal_cleanup_posix.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>

namespace pc {
namespace {

static_assert(std::atomic<const char*>::is_always_lock_free,
              "the handler reads these pointers; they must not take a lock");
std::atomic<const char*> terminal_text{nullptr};
std::atomic<const char*> temporary_file{nullptr};

constexpr int kCleanedUpSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void write_all(const char* text) {
  std::size_t size = 0;
  while (text[size] != '\0') ++size;
  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, text, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}

extern "C" void clean_up_and_end(int signal_number) {
  if (const char* text = terminal_text.load()) write_all(text);
  if (const char* path = temporary_file.load()) ::unlink(path);
  std::signal(signal_number, SIG_DFL);
  // Blocked until the handler returns, then delivered with the default action.
  std::raise(signal_number);
}

}  // namespace

void install_signal_cleanup() {
  struct sigaction action {};
  action.sa_handler = clean_up_and_end;
  sigemptyset(&action.sa_mask);
  // One cleanup at a time: the others wait while it runs.
  for (const int signal_number : kCleanedUpSignals)
    sigaddset(&action.sa_mask, signal_number);
  action.sa_flags = SA_RESTART;
  for (const int signal_number : kCleanedUpSignals) {
    struct sigaction earlier {};
    if (::sigaction(signal_number, nullptr, &earlier) == 0 &&
        earlier.sa_handler == SIG_IGN)
      continue;
    ::sigaction(signal_number, &action, nullptr);
  }
  std::signal(SIGXFSZ, SIG_IGN);
}

void set_signal_terminal_text(const char* text) {
  terminal_text.store(text);
}

void set_signal_temporary_file(const char* path) {
  temporary_file.store(path);
}

}  // namespace pc
