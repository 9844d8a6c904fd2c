// The out-of-memory report, run as the new-handler: it never returns, so no allocation of the
// tool ever throws.
#include "out_of_memory.h"

#include <new>
#include <string>

#include "dialogs.h"
#include "end_program.h"
#include "memory_store.h"

namespace {

// Set while the critical box is being made and shown: running out of memory again then
// ends the run at once, without a box.
bool reporting = false;

}  // namespace

void report_failed_allocations() {
  std::set_new_handler(report_out_of_memory);
}

void report_out_of_memory() {
  // The store is set by whichever scope is live when memory runs out.
  const memory_store store = store_scope::current();
  // cppcheck-suppress knownConditionTrueFalse ; it sees only the store outside every scope
  if (!reporting && store != memory_store::error_box) {
    reporting = true;
    show_message("Critical Error #" + std::to_string(static_cast<int>(store)), "Out of memory",
                 "error");
  }
  end_program();
}
