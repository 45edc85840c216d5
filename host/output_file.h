// An output file replaced whole or not at all, for every program of the
// project: the new content is written to a temporary file beside the one it
// replaces and only takes its place, in one rename, once it has all been
// written and reached the disk. Until then, and after any failure, the
// earlier file is exactly as it was.
//
//   OutputFile file;
//   file.open("KESTRAMO.DAT")       -> 0; KESTRAMO.DAT.unfinished-a1B2c3 made
//   file.write("Kestramond ...")    -> 0
//   file.commit()                   -> 0; the temporary file is KESTRAMO.DAT now
//
// Where the new content goes, by what is at the path when it is opened:
//   - nothing: a new file, with the mode a newly created file gets under the
//     umask;
//   - a regular file: a new file with the earlier file's mode (its permission,
//     set-id and sticky bits), and its owner and group as far as this process
//     may set them (root: both; a user: a group of their own). Other hard
//     links to the earlier file keep the earlier content;
//   - a symbolic link: the same, for the link's final target; the temporary
//     file goes into that target's directory, so the link stays a link;
//   - a FIFO, a terminal or a device (/dev/null, /dev/full, /dev/stdout on a
//     pipe): that file itself, opened as named and written directly, as
//     there is nothing to replace;
//   - a regular file that may be written in a directory that does not let it
//     be replaced (one that takes no new file from this user, or a sticky
//     directory such as /tmp holding someone else's file): the file itself,
//     emptied and written in place, decided before anything is written;
//     in_place() tells, for the program to say that this write is not whole
//     or nothing.
//
// Every failure is an errno value (0 for none):
//   - open: a directory at the path (EISDIR); an earlier file that this user
//     may not write (EACCES, EROFS, ...), even where the directory would
//     allow the rename; no earlier file and a directory where no file can be
//     made (EACCES, ENOSPC, ...; refusing_directory() names it when it is
//     the directory that refuses: EACCES, EPERM, EROFS); a chain of
//     more than 40 links (ELOOP); a path too long for the fixed storage
//     (ENAMETOOLONG);
//   - write and commit: the disk's (ENOSPC, EFBIG, EIO, ...).
// After a failure of write or commit the temporary file is removed; further
// writes fail with the same reason, and commit returns it.
//
// A temporary file exists from open to commit or abandon. Every signal that
// ends the program by default without a fault of its own, and on Windows
// Ctrl-C, Ctrl-Break and closing the console, remove it before the program
// ends (signal_cleanup.h; pc.h's prepare_standard_streams installs the
// handlers); only a signal that cannot be caught, or a crash, may leave it,
// under a name that tells what it is. At most one OutputFile is open at a
// time.

#ifndef HOST_OUTPUT_FILE_H_
#define HOST_OUTPUT_FILE_H_

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace host {

class OutputFile {
 public:
  // Room for the path of the file and of its temporary file, terminator
  // included.
  static constexpr std::size_t kPathCapacity = 4096;

  OutputFile() = default;
  // Abandons what was not committed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Readies the replacement of `path`; 0, or the reason it cannot be.
  int open(const char* path);

  // Appends `bytes` to the new content (buffered); 0, or the reason.
  int write(std::string_view bytes);

  // Flushes and syncs the new content, then puts it in place of the earlier
  // file; 0, or the reason, and the earlier file is left as it was.
  int commit();

  // Drops the new content; the earlier file stays as it was.
  void abandon();

  // Whether the open file is the earlier regular file itself, written in
  // place because its directory does not let it be replaced: then a failure
  // or a signal may leave it part written, and the program says so.
  bool in_place() const { return in_place_; }

  // What a program says after the file's name when in_place() holds.
  static constexpr char kInPlaceNotice[] =
      ": its directory does not let it be replaced, so it is written in place, not whole "
      "or nothing";

  // After open failed because the target's directory takes no new file:
  // that directory ("." for the current one), which the message names in
  // place of the file; otherwise nullptr.
  const char* refusing_directory() const {
    return refusing_directory_[0] != '\0' ? refusing_directory_ : nullptr;
  }

 private:
  void fail(int error);
  // The platform's part of commit: the new content to the disk, then in place
  // of the earlier file; 0, or the reason.
  int sync_content();
  int put_in_place();
  // Opens the target itself for writing from its start.
  int open_in_place();

  std::FILE* stream_ = nullptr;
  bool replacing_ = false;  // false: writing the target directly
  bool in_place_ = false;   // the target is a regular file written directly
  int error_ = 0;
  char target_[kPathCapacity] = {};
  char temporary_[kPathCapacity] = {};
  char refusing_directory_[kPathCapacity] = {};
};

}  // namespace host

#endif  // HOST_OUTPUT_FILE_H_
