// Console lines on standard output; the tool writes nothing to standard error.
#pragma once

#include <string_view>

/// Writes `text` up to its first zero byte and one line feed, and flushes, so that the line
/// is out before the next step runs.
void print_line(std::string_view text);
