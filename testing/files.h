// Files as tests read them back: a file's bytes, a directory's names.
//
//   read_file(dir / "KESTRAMO.DAT")   -> its bytes ("" when it cannot be read)
//   names_in(dir)                     -> {"KESTRAMO.DAT"}

#ifndef TESTING_FILES_H_
#define TESTING_FILES_H_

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

}  // namespace test_support

#endif  // TESTING_FILES_H_
