// File helpers for tests.
#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_support {

// Reads and writes whole files byte for byte and makes test content, throwing std::runtime_error
// when a file cannot be opened or a write falls short.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_file(const std::string& path, const std::string& bytes, mode_t mode) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) throw std::runtime_error("cannot write " + path);
  // The result is kept so that the descriptor is closed before a short write throws.
  const bool complete = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  if (!complete) throw std::runtime_error("short write to " + path);
}

bool file_exists(const std::string& path) {
  struct stat status {};
  // lstat does not follow links, so a dangling link counts as existing.
  return lstat(path.c_str(), &status) == 0;
}

std::string patterned_bytes(size_t size) {
  std::string bytes(size, '\0');
  // The values run 3, 10, 17 and so on, and repeat after 256 bytes.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 256);
  return bytes;
}

void copy_executable(const std::string& from, const std::string& to) {
  std::filesystem::remove(to);
  std::filesystem::copy_file(from, to);
  std::filesystem::permissions(to, static_cast<std::filesystem::perms>(0755));
}

std::string current_directory() {
  char* directory = getcwd(nullptr, 0);
  if (directory == nullptr) return {};
  std::string copy(directory);
  std::free(directory);
  return copy;
}

std::string real_path(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) == nullptr ? std::string() : std::string(resolved);
}

}  // namespace test_support
