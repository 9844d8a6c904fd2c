// Running out of memory: the numbered stores, and the box that ends the run when one of
// them cannot grow.
#pragma once

#include <new>

/// The stores of the tool, numbered for the "Critical Error #" box.
enum class memory_store {
  command_line = 1,       // the command-line words and the argument text
  file_list = 2,          // the file list formed from the arguments
  pattern_list = 3,       // the patterns handed to the open-file dialog
  dialog_answer = 4,      // the copy of the open-file dialog's answer
  dialog_texts = 5,       // the icon word of a message box
  error_box = 6,          // the title and text of the error box
  completion_text = 7,    // the text of the completion box
  not_found_text = 8,     // the text of the "NOT FOUND" box
  output_path = 9,        // the output name derived from an input path
  file_system_path = 10,  // the copy of a path handed to the file system
  transfer_buffer = 11,   // the transfer buffer of an open file
  unattributed = 18,      // any other allocation of the run
};

/// Shows the "Critical Error #" box for `store` (none when memory for the box itself is
/// missing), closes every open file and ends the process with status 0.
[[noreturn]] void report_out_of_memory(memory_store store);

/// Runs `build`; when memory runs out in it, reports the store and ends the process.
template <class Build>
auto in_store(memory_store store, Build build) -> decltype(build()) {
  try {
    return build();
  } catch (const std::bad_alloc&) {
    report_out_of_memory(store);
  }
}
