// What OutputFile does alike on every host; output_file_posix.cc and
// output_file_win32.cc make and place the temporary file.

#include "host/output_file.h"

#include <cerrno>
#include <cstdio>

namespace host {

OutputFile::~OutputFile() {
  abandon();
}

int OutputFile::write(std::string_view bytes) {
  if (error_ != 0) return error_;
  if (stream_ == nullptr) return EBADF;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
    fail(errno != 0 ? errno : EIO);
  return error_;
}

int OutputFile::commit() {
  if (error_ != 0) return error_;
  if (stream_ == nullptr) return EBADF;
  errno = 0;
  if (std::fflush(stream_) != 0) {
    fail(errno != 0 ? errno : EIO);
    return error_;
  }
  if (replacing_) {
    if (const int error = sync_content(); error != 0) {
      fail(error);
      return error_;
    }
  }
  std::FILE* const stream = stream_;
  stream_ = nullptr;
  errno = 0;
  if (std::fclose(stream) != 0) {
    fail(errno != 0 ? errno : EIO);
    return error_;
  }
  if (!replacing_) return 0;
  if (const int error = put_in_place(); error != 0) fail(error);
  return error_;
}

void OutputFile::fail(int error) {
  abandon();
  error_ = error;
}

}  // namespace host
