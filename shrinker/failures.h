// Failure reporting: an operation that fails raises an error number; the check at the end
// of its step shows the yes/no error box, and Yes goes on while No ends the run.
#pragma once

#include <string>
#include <string_view>

namespace failure_state {

/// The error raised in the current step and not yet reported; 0 when none. Only
/// raise_error sets it and only check_step clears it.
inline int pending = 0;

/// Shows the error box for the pending error under `step` and acts on the answer.
void report_pending_error(int step);

}  // namespace failure_state

/// The error raised in the current step and not yet reported; 0 when none.
inline int pending_error() {
  return failure_state::pending;
}

/// Leaves `number` pending unless an error is pending already: the first error of a step
/// is the one reported.
void raise_error(int number);

/// Ends step `step`: with an error pending, shows the error box; Yes clears the error,
/// No (or a closed box) ends the run through end_program.
inline void check_step(int step) {
  if (failure_state::pending != 0) failure_state::report_pending_error(step);
}

/// The text of error `number`; empty for a number the tool never raises.
std::string_view error_text(int number);

/// The program's name in the error box: word 0 from after its last "/" or "\".
std::string_view program_name(std::string_view word0);

/// "Unhandled Error #N - name".
std::string error_box_title(int number, std::string_view name);

/// "Line: S (in main module)", the error's text and "Continue?", one per line.
std::string error_box_text(int step, int number);
