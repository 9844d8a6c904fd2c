// The out-of-memory report.
#include "memory.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "binary_files.h"
#include "dialogs.h"

void report_out_of_memory(memory_store store) {
  try {
    const std::string title = "Critical Error #" + std::to_string(static_cast<int>(store));
    const std::string text = "Out of memory";
    show_message(title, text, "error");
  } catch (const std::bad_alloc&) {
    // No memory for the box itself: end without one.
  }
  close_all_files();
  std::fflush(stdout);
  std::_Exit(0);
}
