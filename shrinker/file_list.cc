// Forming the file list.
#include "file_list.h"

#include "command_line.h"
#include "dialogs.h"
#include "end_program.h"
#include "memory_store.h"

std::string build_file_list() {
  std::string file_list;
  {
    const store_scope store(memory_store::file_list);
    if (!argument_text().empty()) file_list = argument_at(1);  // 11, 12
    for (int n = 2; n <= argument_count(); ++n) {              // 16, 17
      file_list += '|';                                        // 18
      file_list += argument_at(n);
    }
  }
  if (file_list.empty()) {  // 24
    file_list = choose_files("TAVROK SHRINKER - Select Image", "", "*.bin|*.BIN|*.img|*.IMG",
                             "Image Files", -1);  // 25
    if (file_list.empty()) end_program();         // 26
  }
  return file_list;
}
