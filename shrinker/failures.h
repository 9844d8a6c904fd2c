// Failure reporting: an operation that fails raises an error number; the check at the end
// of its step shows the yes/no error box, and Yes goes on while No ends the run.
#pragma once

#include <string>
#include <string_view>

/// The error raised in the current step and not yet reported; 0 when none.
int pending_error();

/// Leaves `number` pending unless an error is pending already: the first error of a step
/// is the one reported.
void raise_error(int number);

/// Ends step `step`: with an error pending, shows the error box; Yes clears the error,
/// No (or a closed box) ends the run through end_program.
void check_step(int step);

/// The text of error `number`; empty for a number the tool never raises.
std::string_view error_text(int number);

/// The program's name in the error box: word 0 from after its last "/" or "\".
std::string_view program_name(std::string_view word0);

/// "Unhandled Error #N - name".
std::string error_box_title(int number, std::string_view name);

/// "Line: S (in main module)", the error's text and "Continue?", one per line.
std::string error_box_text(int step, int number);
