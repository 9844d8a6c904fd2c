// The numbered stores of the tool, and the scope that names the store the allocations of a
// block come from, so that a failed allocation can be reported under its store's number.
#pragma once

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

/// Names `store` as the one that the allocations of the enclosing block come from; the store
/// named before comes back when the block ends.
class store_scope {
 public:
  explicit store_scope(memory_store store) noexcept : outer_(current_) { current_ = store; }
  ~store_scope() { current_ = outer_; }
  store_scope(const store_scope&) = delete;
  store_scope& operator=(const store_scope&) = delete;

  /// The store of the innermost live scope; `unattributed` outside every scope.
  static memory_store current() noexcept { return current_; }

 private:
  memory_store outer_;
  inline static memory_store current_ = memory_store::unattributed;
};
