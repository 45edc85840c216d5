// OutputFile on Windows: a new file beside the target, flushed to the disk,
// then moved over the earlier one in one MoveFileEx (MOVEFILE_REPLACE_EXISTING,
// MOVEFILE_WRITE_THROUGH). Windows has no links to follow here and no modes
// to copy; a read-only earlier report is refused as one this user may not
// write. A device name such as NUL is written directly. The temporary file is
// open for deletion by others, so that the console handler (signal_cleanup.h)
// can delete it while it is being written.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/output_file.h"
#include "host/signal_cleanup.h"

namespace host {
namespace {

constexpr char kTemporarySuffix[] = ".unfinished-";
constexpr std::size_t kUniqueDigits = 8;

// The errno value of a Windows error, for the reasons the callers print.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    default:
      return EIO;
  }
}

// Whether `path` names a device (NUL, CON, COM1, ...) rather than a file.
bool is_device(const char* path) {
  const HANDLE handle = ::CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool device = ::GetFileType(handle) == FILE_TYPE_CHAR;
  ::CloseHandle(handle);
  return device;
}

// Holds the console handler back while the temporary file is made, placed or
// removed and registered, so that none comes between the two.
class CleanupHeld {
 public:
  CleanupHeld() { hold_console_cleanup(); }
  ~CleanupHeld() { release_console_cleanup(); }
  CleanupHeld(const CleanupHeld&) = delete;
  CleanupHeld& operator=(const CleanupHeld&) = delete;
};

}  // namespace

int OutputFile::open(const char* path) {
  abandon();
  error_ = 0;
  const std::size_t length = std::strlen(path);
  if (length + sizeof kTemporarySuffix + kUniqueDigits > sizeof temporary_)
    return ENAMETOOLONG;
  std::memcpy(target_, path, length + 1);

  if (is_device(target_)) {
    // Nothing to replace: written directly, as any program would.
    stream_ = std::fopen(target_, "wb");
    return stream_ == nullptr ? errno : 0;
  }
  const DWORD attributes = ::GetFileAttributesA(target_);
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return EACCES;
  } else if (const DWORD error = ::GetLastError();
             error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
    return errno_of(error);
  }

  // A name no other run holds: the process id and a counter, tried until a
  // new file is made. Not inherited by child processes.
  HANDLE handle = INVALID_HANDLE_VALUE;
  {
    const CleanupHeld held;
    for (DWORD attempt = 0; handle == INVALID_HANDLE_VALUE; ++attempt) {
      std::snprintf(temporary_, sizeof temporary_, "%s%s%08lx", target_, kTemporarySuffix,
                    static_cast<unsigned long>((::GetCurrentProcessId() << 8) + attempt));
      handle = ::CreateFileA(temporary_, GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE &&
          (::GetLastError() != ERROR_FILE_EXISTS || attempt == 255))
        return errno_of(::GetLastError());
    }
    set_signal_temporary_file(temporary_);
  }
  replacing_ = true;
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(handle);
    fail(EIO);
    return EIO;
  }
  stream_ = ::_fdopen(fd, "wb");
  if (stream_ == nullptr) {
    ::_close(fd);
    fail(EIO);
    return EIO;
  }
  return 0;
}

int OutputFile::sync_content() {
  return ::_commit(::_fileno(stream_)) == 0 ? 0 : (errno != 0 ? errno : EIO);
}

int OutputFile::put_in_place() {
  const CleanupHeld held;
  if (::MoveFileExA(temporary_, target_,
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
    return errno_of(::GetLastError());
  set_signal_temporary_file(nullptr);
  replacing_ = false;
  return 0;
}

void OutputFile::abandon() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (replacing_) {
    const CleanupHeld held;
    ::DeleteFileA(temporary_);
    set_signal_temporary_file(nullptr);
  }
  replacing_ = false;
}

}  // namespace host
