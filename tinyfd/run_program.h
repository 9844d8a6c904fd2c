// Finds a dialog program on PATH and runs it from an argument vector, never through a shell,
// capturing what it writes to its standard output.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tinyfd_internal {

/// How a program ended and what it wrote to its standard output.
struct program_result {
  int exit_status = -1;  // -1 when a signal ended it
  std::string out;       // at most the `kept_limit` given to run_program
  bool out_cut = false;  // it wrote more than that; the rest was read and dropped
};

/// The most a dialog's answer may take: far beyond any list of chosen paths.
inline constexpr size_t answer_limit = size_t{4} << 20;

/// The first regular file called `name` that we may execute in the directories of the PATH
/// value `search_path`; empty when there is none. Empty entries are skipped, so the current
/// directory is never searched by accident.
std::string find_on_path(std::string_view name, std::string_view search_path);

/// Runs the program argv[0] with `argv` and the caller's environment, with standard input and
/// standard error on /dev/null, no other descriptor passed on, default signal handling and no
/// blocked signals; waits until it ends, whatever the caller does with SIGCHLD. Its output is
/// read until it has ended and then for as long as more is waiting in the pipe, so that a
/// child it leaves behind holding the pipe cannot hold us up; the first `kept_limit` bytes
/// are kept. Empty when the program could not be started.
std::optional<program_result> run_program(const std::vector<std::string>& argv, size_t kept_limit);

}  // namespace tinyfd_internal
