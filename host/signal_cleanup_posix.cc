#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

#include "host/signal_cleanup.h"

namespace host {
namespace {

static_assert(std::atomic<const char*>::is_always_lock_free,
              "the handler reads these pointers; they must not take a lock");
std::atomic<const char*> terminal_text{nullptr};
std::atomic<const char*> resume_text{nullptr};
std::atomic<const char*> temporary_file{nullptr};

// Whose default action ends the process without a fault of the program's.
constexpr int kEndingSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
    SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int kStoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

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

// Takes the signal's default action now: it is unblocked once the handler
// has set the default, so raise() delivers it before returning.
void take_default_action(int signal_number) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  ::raise(signal_number);
}

extern "C" void clean_up_and_end(int signal_number) {
  if (const char* text = terminal_text.load()) write_all(text);
  if (const char* path = temporary_file.load()) ::unlink(path);
  take_default_action(signal_number);
}

void install(int signal_number, void (*handler)(int));

extern "C" void give_back_and_stop(int signal_number) {
  const int saved_errno = errno;
  if (const char* text = terminal_text.load()) write_all(text);
  take_default_action(signal_number);
  // Continued: the handler again for the next stop.
  install(signal_number, give_back_and_stop);
  errno = saved_errno;
}

extern "C" void resume(int) {
  const int saved_errno = errno;
  const pid_t foreground = ::tcgetpgrp(STDOUT_FILENO);
  if (const char* text = resume_text.load(); text != nullptr && foreground == ::getpgrp())
    write_all(text);
  errno = saved_errno;
}

void install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // One handler at a time: the others wait while it runs.
  sigemptyset(&action.sa_mask);
  for (const int other : kEndingSignals) sigaddset(&action.sa_mask, other);
  for (const int other : kStoppingSignals) sigaddset(&action.sa_mask, other);
  sigaddset(&action.sa_mask, SIGCONT);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal_number, &action, nullptr);
}

bool started_ignored(int signal_number) {
  struct sigaction earlier {};
  return ::sigaction(signal_number, nullptr, &earlier) == 0 &&
         earlier.sa_handler == SIG_IGN;
}

}  // namespace

void install_signal_cleanup() {
  for (const int signal_number : kEndingSignals)
    if (!started_ignored(signal_number)) install(signal_number, clean_up_and_end);
  for (const int signal_number : kStoppingSignals)
    if (!started_ignored(signal_number)) install(signal_number, give_back_and_stop);
  install(SIGCONT, resume);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

void set_signal_terminal_text(const char* text) {
  terminal_text.store(text);
}

void set_signal_resume_text(const char* text) {
  resume_text.store(text);
}

void set_signal_temporary_file(const char* path) {
  temporary_file.store(path);
}

void add_cleanup_signals(sigset_t& set) {
  for (const int signal_number : kEndingSignals) sigaddset(&set, signal_number);
}

}  // namespace host
