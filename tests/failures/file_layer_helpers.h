// Helpers of the failure tests that drive the file layer: moving bytes through it one call
// each, and taking the error it raised out of the way between the cases of a test.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Writes `bytes` under `file_number`, one write_byte each.
void write_bytes(int file_number, std::string_view bytes);

/// `count` bytes read under `file_number`, one read_byte each; a read that keeps its holder
/// gives 0xEE.
std::string read_bytes(int file_number, std::size_t count);

/// The pending error (0 when none), cleared through the error box answered Yes; forgets
/// every box recorded so far.
int take_pending_error();
