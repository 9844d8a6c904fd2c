// Helpers of the failure tests: becoming nobody in a child process, moving bytes through the
// file layer, and taking a raised error out of the way between the cases of a test.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Makes the calling process the unprivileged user nobody, so that permission bits count;
/// ends it with status 100 when that fails. For death-test children only.
void drop_to_nobody();

/// Writes `bytes` under `file_number`, one write_byte each.
void write_bytes(int file_number, std::string_view bytes);

/// `count` bytes read under `file_number`, one read_byte each; a read that keeps its holder
/// gives 0xEE.
std::string read_bytes(int file_number, std::size_t count);

/// The pending error (0 when none), cleared through the error box answered Yes; forgets
/// every box recorded so far.
int take_pending_error();

/// The working directory as the system reports it; empty when it cannot.
std::string current_directory();

/// `path` with every link and "." or ".." resolved; empty when it does not exist.
std::string real_path(const std::string& path);
