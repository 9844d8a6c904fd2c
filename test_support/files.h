// Small file helpers for tests: whole-file reads and writes, fixtures, and the names of
// directories as the system resolves them.
#pragma once

#include <sys/types.h>

#include <string>

namespace test_support {

/// The whole content of the file; throws when it cannot be read.
std::string read_file(const std::string& path);

/// Replaces the file's content, creating it with `mode` when it is missing.
void write_file(const std::string& path, const std::string& bytes, mode_t mode = 0644);

bool file_exists(const std::string& path);

/// A copy of `from` at `to` that every user may run; replaces what is at `to`.
void copy_executable(const std::string& from, const std::string& to);

/// `size` bytes in which byte i is (i * 7 + 3) mod 256: every value occurs, so a mix-up of
/// offsets shows.
std::string patterned_bytes(size_t size);

/// The working directory as the system reports it; empty when it cannot.
std::string current_directory();

/// `path` with every link and "." or ".." resolved; empty when it does not exist.
std::string real_path(const std::string& path);

}  // namespace test_support
