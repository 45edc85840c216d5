// Ended from outside on Windows: a console control handler, which the system
// calls on a thread of its own while the program's threads go on. What it
// reads is in atomics; what it deletes is guarded by a lock that the handler
// keeps until the process has ended, so that no file is made or put in place
// after it.

#include "host/signal_cleanup_win32.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "host/signal_cleanup.h"

namespace host {
namespace {

static_assert(std::atomic<const char*>::is_always_lock_free &&
                  std::atomic<void*>::is_always_lock_free &&
                  std::atomic<std::uint16_t>::is_always_lock_free &&
                  std::atomic<DWORD>::is_always_lock_free,
              "the handler reads these; they must not take a lock");
std::atomic<const char*> temporary_file{nullptr};
std::atomic<void*> console{nullptr};
std::atomic<std::uint16_t> attribute_to_give_back{0};
// The thread of a handler that is ending the process; 0 for none.
std::atomic<DWORD> ending_thread{0};

SRWLOCK cleanup_lock = SRWLOCK_INIT;

bool ends_the_program(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT;
}

// As Win32Console::restore at the end of a run, from wherever the cursor is:
// the console's attribute, and a fresh line blanked in it for what follows.
void give_console_back() {
  const HANDLE out = console.load();
  if (out == nullptr) return;
  const std::uint16_t attribute = attribute_to_give_back.load();
  ::SetConsoleTextAttribute(out, attribute);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (::GetConsoleScreenBufferInfo(out, &info) == 0) return;
  if (info.dwCursorPosition.X != 0) {
    DWORD written = 0;
    ::WriteConsoleA(out, "\r\n", 2, &written, nullptr);
    if (::GetConsoleScreenBufferInfo(out, &info) == 0) return;
  }
  const auto rest = static_cast<DWORD>(info.dwSize.X - info.dwCursorPosition.X);
  DWORD done = 0;
  ::FillConsoleOutputAttribute(out, attribute, rest, info.dwCursorPosition, &done);
  ::FillConsoleOutputCharacterA(out, ' ', rest, info.dwCursorPosition, &done);
}

// With the lock held.
void undo() {
  if (const char* path = temporary_file.load()) ::DeleteFileA(path);
  give_console_back();
}

}  // namespace

BOOL WINAPI end_on_console_event(DWORD event) {
  if (!ends_the_program(event)) return FALSE;
  ::AcquireSRWLockExclusive(&cleanup_lock);  // kept: the process ends
  ending_thread.store(::GetCurrentThreadId());
  undo();
  // The status of Windows' own handler; wine's would exit with 0.
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

bool clean_up_for_console_event(DWORD event) {
  if (!ends_the_program(event)) return false;
  hold_console_cleanup();
  undo();
  release_console_cleanup();
  return true;
}

void install_signal_cleanup() {
  ::SetConsoleCtrlHandler(end_on_console_event, TRUE);
}

// The console is given back by its attribute alone.
void set_signal_terminal_text(const char*) {}
void set_signal_resume_text(const char*) {}

void set_signal_temporary_file(const char* path) {
  temporary_file.store(path);
}

// The handler never reads a console with an attribute that is not its own.
void set_signal_console_attribute(void* console_handle, std::uint16_t attribute) {
  if (console_handle == nullptr) {
    console.store(nullptr);
    return;
  }
  attribute_to_give_back.store(attribute);
  console.store(console_handle);
}

void hold_console_cleanup() {
  if (ending_thread.load() != ::GetCurrentThreadId())
    ::AcquireSRWLockExclusive(&cleanup_lock);
}

void release_console_cleanup() {
  if (ending_thread.load() != ::GetCurrentThreadId())
    ::ReleaseSRWLockExclusive(&cleanup_lock);
}

}  // namespace host
