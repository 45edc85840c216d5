// OutputFile on POSIX: mkostemp beside the final target, fchmod, fsync and
// rename(2), which replaces the target in one step.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/output_file.h"
#include "host/signal_cleanup.h"

namespace host {
namespace {

constexpr int kMostLinks = 40;
constexpr char kTemporarySuffix[] = ".unfinished-XXXXXX";

// Copies `text` into `out`, which holds `capacity` bytes; false when it does
// not fit with its terminator.
bool copy_into(char* out, std::size_t capacity, const char* text, std::size_t size) {
  if (size >= capacity) return false;
  std::memcpy(out, text, size);
  out[size] = '\0';
  return true;
}

// The length of the directory part of `path`, its last slash included; 0
// for a name alone.
std::size_t directory_length(const char* path) {
  const char* const slash = std::strrchr(path, '/');
  return slash == nullptr ? 0 : static_cast<std::size_t>(slash - path) + 1;
}

// Follows `path` through its symbolic links to the file they end at, which
// may not exist yet; 0 or an errno value.
int resolve_final_target(const char* path, char (&target)[OutputFile::kPathCapacity]) {
  if (!copy_into(target, sizeof target, path, std::strlen(path))) return ENAMETOOLONG;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat status {};
    if (::lstat(target, &status) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(status.st_mode)) return 0;
    char link[OutputFile::kPathCapacity];
    const ssize_t size = ::readlink(target, link, sizeof link);
    if (size < 0) return errno;
    const auto link_size = static_cast<std::size_t>(size);
    if (link_size >= sizeof link) return ENAMETOOLONG;
    // A relative link is relative to the directory that holds it.
    const std::size_t keep = link[0] == '/' ? 0 : directory_length(target);
    if (keep + link_size >= sizeof target) return ENAMETOOLONG;
    std::memcpy(target + keep, link, link_size);
    target[keep + link_size] = '\0';
  }
  return ELOOP;
}

// What the new file takes over from the earlier one.
struct Ownership {
  mode_t mode;
  uid_t owner;
  gid_t group;
};

// The earlier file's owner and group, as far as this process may set them:
// root sets both, a user only a group of their own, and otherwise the new
// file stays this user's.
void take_ownership(int fd, const Ownership& earlier) {
  if (::fchown(fd, earlier.owner, earlier.group) == 0) return;
  ::fchown(fd, static_cast<uid_t>(-1), earlier.group);
}

// Whether `target`'s directory is sticky (as /tmp is) in a way that refuses
// to let this user rename over a file of someone else's: only the file's
// owner, the directory's owner or a privileged user may.
bool rename_refused_by_sticky_directory(const char* target, const struct stat& file) {
  char directory[OutputFile::kPathCapacity];
  const std::size_t length = directory_length(target);
  if (!copy_into(directory, sizeof directory, length == 0 ? "." : target,
                 length == 0 ? 1 : length))
    return false;
  struct stat status {};
  if (::stat(directory, &status) != 0 || (status.st_mode & S_ISVTX) == 0) return false;
  const uid_t user = ::geteuid();
  return user != 0 && user != file.st_uid && user != status.st_uid;
}

// The directory part of `target` as a message names it: "." for a name
// alone, "/" for the root, else without its last slash.
void name_directory_of(const char* target, char (&directory)[OutputFile::kPathCapacity]) {
  std::size_t length = directory_length(target);
  if (length > 1) --length;
  if (!copy_into(directory, sizeof directory, length == 0 ? "." : target,
                 length == 0 ? 1 : length))
    directory[0] = '\0';
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// Makes the renamed entry durable too; a directory that cannot be synced
// leaves the report in place all the same.
void sync_directory_of(const char* path) {
  char directory[OutputFile::kPathCapacity];
  const std::size_t length = directory_length(path);
  if (!copy_into(directory, sizeof directory, length == 0 ? "." : path,
                 length == 0 ? 1 : length))
    return;
  const int fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Holds the signals that remove the temporary file back while it is made and
// registered, so that none comes between the two.
class CleanupSignalsHeld {
 public:
  CleanupSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    add_cleanup_signals(held);
    ::sigprocmask(SIG_BLOCK, &held, &earlier_);
  }
  ~CleanupSignalsHeld() { ::sigprocmask(SIG_SETMASK, &earlier_, nullptr); }
  CleanupSignalsHeld(const CleanupSignalsHeld&) = delete;
  CleanupSignalsHeld& operator=(const CleanupSignalsHeld&) = delete;

 private:
  sigset_t earlier_;
};

}  // namespace

int OutputFile::open(const char* path) {
  abandon();
  error_ = 0;
  in_place_ = false;
  refusing_directory_[0] = '\0';

  // What the path leads to, through any links. Anything but a regular file
  // (a FIFO, a terminal, /dev/null, a pipe behind /dev/stdout) is opened as
  // named, since its link target may be no name at all ("pipe:[1234]").
  struct stat status {};
  const bool exists = ::stat(path, &status) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists && S_ISDIR(status.st_mode)) return EISDIR;
  if (exists && !S_ISREG(status.st_mode)) {
    if (!copy_into(target_, sizeof target_, path, std::strlen(path))) return ENAMETOOLONG;
    return open_in_place();
  }
  if (const int error = resolve_final_target(path, target_); error != 0) return error;

  Ownership earlier{};
  if (exists) {
    // The earlier file must be one this user may write, as when it was
    // opened in place.
    const int probe = ::open(target_, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) return errno;
    const int probed = ::fstat(probe, &status);
    const int error = errno;
    ::close(probe);
    if (probed != 0) return error;
    earlier = {static_cast<mode_t>(status.st_mode & 07777), status.st_uid, status.st_gid};
    if (rename_refused_by_sticky_directory(target_, status)) return open_in_place();
  }

  const std::size_t target_length = std::strlen(target_);
  if (target_length + sizeof kTemporarySuffix > sizeof temporary_) return ENAMETOOLONG;
  std::memcpy(temporary_, target_, target_length);
  std::memcpy(temporary_ + target_length, kTemporarySuffix, sizeof kTemporarySuffix);
  int fd = -1;
  {
    const CleanupSignalsHeld held;
    fd = ::mkostemp(temporary_, O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      // A directory that takes no new file: an earlier file that may be
      // written is written in place, as nothing can replace it.
      const bool refused = error == EACCES || error == EPERM || error == EROFS;
      if (exists && refused) return open_in_place();
      if (refused) name_directory_of(target_, refusing_directory_);
      return error;
    }
    set_signal_temporary_file(temporary_);
  }
  replacing_ = true;
  if (exists) take_ownership(fd, earlier);
  const mode_t mode = exists ? earlier.mode : new_file_mode();
  if (::fchmod(fd, mode) != 0 || (stream_ = ::fdopen(fd, "wb")) == nullptr) {
    const int error = errno;
    ::close(fd);
    fail(error);
    return error;
  }
  return 0;
}

int OutputFile::open_in_place() {
  const int fd = ::open(target_, O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  struct stat status {};
  in_place_ = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  return 0;
}

int OutputFile::sync_content() {
  return ::fsync(::fileno(stream_)) == 0 ? 0 : errno;
}

int OutputFile::put_in_place() {
  if (::rename(temporary_, target_) != 0) return errno;
  set_signal_temporary_file(nullptr);
  replacing_ = false;
  sync_directory_of(target_);
  return 0;
}

void OutputFile::abandon() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (replacing_) {
    ::unlink(temporary_);
    set_signal_temporary_file(nullptr);
  }
  replacing_ = false;
}

}  // namespace host
