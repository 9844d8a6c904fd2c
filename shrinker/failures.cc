// The pending error and the error box.
#include "failures.h"

#include <string>

#include "command_line.h"
#include "dialogs.h"
#include "end_program.h"
#include "memory_store.h"

using failure_state::pending;

void raise_error(int number) {
  if (pending == 0) pending = number;
}

std::string_view error_text(int number) {
  switch (number) {
    case 7:
      return "Out of memory";
    case 51:
      return "Internal error";
    case 52:
      return "Bad file name or number";
    case 55:
      return "File already open";
    case 64:
      return "Bad file name";
    case 70:
      return "Permission denied";
    case 76:
      return "Path not found";
    default:
      return "";
  }
}

// The result is a view into `word0` and lasts no longer than its bytes. A word that ends in a
// separator gives an empty name.
std::string_view program_name(std::string_view word0) {
  const std::size_t last_separator = word0.find_last_of("/\\");
  return last_separator == std::string_view::npos ? word0 : word0.substr(last_separator + 1);
}

std::string error_box_title(int number, std::string_view name) {
  return "Unhandled Error #" + std::to_string(number) + " - " + std::string(name);
}

// Step 101 with error 64 gives "Line: 101 (in main module)", "Bad file name" and "Continue?"; a
// number without a text leaves the middle line empty.
std::string error_box_text(int step, int number) {
  return "Line: " + std::to_string(step) + " (in main module)\n" + std::string(error_text(number)) +
         "\nContinue?";
}

void failure_state::report_pending_error(int step) {
  std::string title;
  std::string text;
  {
    const store_scope store(memory_store::error_box);
    title = error_box_title(pending, program_name(argument_at(0)));
    text = error_box_text(step, pending);
  }
  if (!ask_yes_no(title, text)) end_program();
  pending = 0;
}
