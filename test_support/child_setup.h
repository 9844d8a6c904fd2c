// Pieces for starting a child process by hand: argument vectors for execve, pipes, one of them
// filled before the child starts, and collecting what the child prints and how it ended.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

/// Pointers to `texts` ending with a null pointer, as execve takes them; valid while
/// `texts` lives.
std::vector<char*> c_strings(const std::vector<std::string>& texts);

/// A pipe whose two ends close on exec; throws when there is none.
void make_pipe(int ends[2]);

/// The read end (closing on exec) of a pipe that already holds all of `text` and whose
/// write end is closed. Throws when the text cannot fit into the pipe.
int input_pipe(std::string_view text);

/// A descriptor the child writes to, and the text that collects what it writes.
struct output_sink {
  int fd;
  std::string* text;
};

/// Reads all the descriptors together, so that none can fill up and block the child, each until
/// its end (or an error such as a terminal's EIO), and closes them; then waits for `pid`.
/// Returns its wait status.
int drain_and_wait(pid_t pid, std::vector<output_sink> outputs);

}  // namespace test_support
