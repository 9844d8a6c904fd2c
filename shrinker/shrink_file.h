// The per-file step: a path that names no regular file is reported as not found; any
// other is converted into the file named from it.
#pragma once

#include <string>
#include <string_view>

#include "conversion_parameters.h"

/// The ending of every output name.
inline constexpr std::string_view output_suffix = "s2.BIN";

/// Handles one piece of the file list completely: its box and console line, or its
/// conversion.
void shrink_file(std::string_view path, const conversion_parameters& parameters);

/// True when `path` (with "\" as "/") names an existing regular file, links followed.
bool is_regular_file(std::string_view path);

/// The output name of `path`: the bytes before its last "." followed by "s2.BIN" when that
/// "." is the third byte or a later one, else the whole path followed by "s2.BIN".
std::string output_path_for(std::string_view path);
