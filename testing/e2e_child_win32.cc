#include <windows.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testing/e2e_child.h"

namespace test_support {
namespace {

// A handle the child inherits, closed when this goes.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle)
      : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~Handle() {
    if (handle_ != nullptr) ::CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HANDLE handle_ = nullptr;
};

SECURITY_ATTRIBUTES inheritable() {
  SECURITY_ATTRIBUTES attributes = {};
  attributes.nLength = sizeof attributes;
  attributes.bInheritHandle = TRUE;
  return attributes;
}

// Shared for deletion as well: under wine a child may be reported ended while
// its handles are still being closed, and the next run removes these files.
Handle open_file(const fs::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES attributes = inheritable();
  return Handle(::CreateFileW(path.c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              &attributes, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// `word` quoted as the C runtime splits a command line: in double quotes, a
// quote inside escaped, and backslashes doubled where a quote follows them.
void append_quoted(std::wstring& line, const std::wstring& word) {
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

// The command line of `program` with `arguments`: each a quoted word.
std::wstring command_line(const fs::path& program,
                          const std::vector<std::string>& arguments) {
  std::wstring line;
  append_quoted(line, program.wstring());
  for (const std::string& argument : arguments) {
    line += L' ';
    append_quoted(line, fs::path(argument).wstring());
  }
  return line;
}

// Lets this process stay when the event it sends reaches it too. Installed
// once and kept: the event comes on a thread of its own, after the send.
BOOL WINAPI stay(DWORD) {
  return TRUE;
}

// Sends `event` to the console of `process`, one of its own, once that console
// is there: this process joins it for the send and then goes back to its own,
// if it had one.
bool send_console_event(DWORD process, DWORD event) {
  static const bool staying = ::SetConsoleCtrlHandler(stay, TRUE) != 0;
  const bool had_console = ::GetConsoleWindow() != nullptr;
  ::FreeConsole();
  // The child's console takes a while to be made: tried for up to a second.
  bool attached = false;
  for (int tries = 0; !attached && tries < 1000; ++tries) {
    attached = ::AttachConsole(process) != 0;
    if (!attached) ::Sleep(1);
  }
  const bool sent = staying && attached && ::GenerateConsoleCtrlEvent(event, 0) != 0;
  ::FreeConsole();
  if (had_console) ::AttachConsole(ATTACH_PARENT_PROCESS);
  return sent;
}

}  // namespace

bool have_full_device() {
  return false;
}

ChildOutcome run_program(const char* program, const ChildRun& run) {
  const auto [answers, console, errors] = prepare_stream_files(run);

  // A closed stream is a child without that handle.
  Handle in, out, error = open_file(errors, GENERIC_WRITE, CREATE_ALWAYS);
  if (!run.stdin_closed) in = open_file(answers, GENERIC_READ, OPEN_EXISTING);
  switch (run.stdout_as) {
    case ChildRun::Stdout::kFile:
      out = open_file(console, GENERIC_WRITE, CREATE_ALWAYS);
      break;
    case ChildRun::Stdout::kClosed:
      break;
    case ChildRun::Stdout::kFull:
      return {};
    case ChildRun::Stdout::kBrokenPipe: {
      SECURITY_ATTRIBUTES attributes = inheritable();
      HANDLE reader = nullptr, writer = nullptr;
      if (::CreatePipe(&reader, &writer, &attributes, 0) == 0) return {};
      ::CloseHandle(reader);
      out = Handle(writer);
      break;
    }
  }
  if (!error || (!run.stdin_closed && !in) ||
      (run.stdout_as == ChildRun::Stdout::kFile && !out))
    return {};

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.get();
  startup.hStdOutput = out.get();
  startup.hStdError = error.get();
  const fs::path program_path(program);
  std::wstring command = command_line(program_path, run.arguments);
  // A console event reaches the child on a console of its own, with Ctrl-C
  // enabled (a new process group would have it ignored).
  DWORD creation = 0;
  if (run.signal != 0) {
    creation = CREATE_NEW_CONSOLE;
    startup.dwFlags |= STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
  }
  PROCESS_INFORMATION process = {};
  if (::CreateProcessW(program_path.c_str(), command.data(), nullptr, nullptr, TRUE,
                       creation, nullptr, run.dir.c_str(), &startup, &process) == 0)
    return {};
  ::CloseHandle(process.hThread);
  // The child holds its own copies: the pipe's last writer must be its.
  in = Handle();
  out = Handle();
  error = Handle();

  ChildOutcome outcome;
  if (run.signal == SIGINT || run.signal == SIGBREAK) {
    std::this_thread::sleep_for(run.signal_after);
    outcome.signalled = send_console_event(
        process.dwProcessId, run.signal == SIGINT ? CTRL_C_EVENT : CTRL_BREAK_EVENT);
  }
  DWORD code = 0;
  const bool ended = ::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                     ::GetExitCodeProcess(process.hProcess, &code) != 0;
  ::CloseHandle(process.hProcess);
  if (!ended) return outcome;
  outcome.exited = code < 0xC0000000;
  outcome.status = static_cast<int>(code);
  outcome.console = read_file(console);
  outcome.errors = read_file(errors);
  return outcome;
}

}  // namespace test_support
