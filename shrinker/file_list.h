// The file list: paths joined with "|", formed from the command line or the open-file
// dialog, and walked from left to right.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The file list from the arguments or, when they give nothing, from the open-file dialog.
/// Never empty: when neither gives a path, the run ends here through end_program.
std::string build_file_list();

/// Hands every piece of `file_list`, cut at each "|" from left to right, to `shrink` in
/// order, empty pieces included, and returns the number of pieces.
template <class Shrink>
std::size_t walk_file_list(std::string_view file_list, Shrink&& shrink) {
  std::size_t file_count = 0;                                             // 29
  for (;;) {                                                              // 31
    const std::size_t position = file_list.find('|');                     // 33
    if (position == std::string_view::npos) break;                        // 35
    ++file_count;                                                         // 36
    const std::string_view current_path = file_list.substr(0, position);  // 37
    file_list.remove_prefix(position + 1);  // 38: an offset, not a copy
    shrink(current_path);                   // 39
  }
  ++file_count;       // 43
  shrink(file_list);  // 44: the last piece, or the only one
  return file_count;
}
