// Files as tests read them back: a file's bytes, a directory's names.
//
//   read_file(dir / "KESTRAMO.DAT")   -> its bytes ("" when it cannot be read)
//   names_in(dir)                     -> {"KESTRAMO.DAT"}
//   scratch_file()                    -> a file to write and read back
//   read_back(scratch)                -> what was written to it

#ifndef TESTING_FILES_H_
#define TESTING_FILES_H_

#ifdef _WIN32
#include <process.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace test_support {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The names of the entries of `dir`, sorted.
inline std::set<std::string> names_in(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

// A file opened for writing and reading back, removed when it is closed:
// std::tmpfile, but on Windows, whose runtime names tmpfile's files so that
// parallel test processes meet, one named by the process and a count.
inline std::FILE* scratch_file() {
#ifdef _WIN32
  static unsigned count = 0;
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("test_support_" + std::to_string(::_getpid()) + "_" + std::to_string(count++));
  return std::fopen(path.string().c_str(), "w+bD");  // D: removed when closed
#else
  return std::tmpfile();
#endif
}

// Everything written to `file` so far, from its start.
inline std::string read_back(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c = std::getc(file); c != EOF; c = std::getc(file))
    text += static_cast<char>(c);
  return text;
}

}  // namespace test_support

#endif  // TESTING_FILES_H_
