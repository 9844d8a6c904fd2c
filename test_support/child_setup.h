// Pieces for starting a child process by hand: argument vectors for execve, and pipes, one
// of them filled before the child starts.
#pragma once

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

}  // namespace test_support
