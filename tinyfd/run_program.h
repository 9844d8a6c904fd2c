// Finds a dialog program on PATH and runs it from an argument vector, never through a shell,
// capturing what it writes to its standard output.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tinyfd_internal {

/// How a program ended and what it wrote to its standard output.
struct program_result {
  int exit_status = -1;  // -1 when a signal ended it
  std::string out;
};

/// The first regular file called `name` that we may execute in the directories of the PATH
/// value `search_path`; empty when there is none. Empty entries are skipped, so the current
/// directory is never searched by accident.
std::string find_on_path(std::string_view name, std::string_view search_path);

/// Runs the program argv[0] with `argv` and the caller's environment, with standard input and
/// standard error on /dev/null and no other descriptor passed on; waits until it ends.
/// Empty when the program could not be started.
std::optional<program_result> run_program(const std::vector<std::string>& argv);

}  // namespace tinyfd_internal
