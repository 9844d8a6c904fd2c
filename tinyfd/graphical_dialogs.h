// Command lines for the graphical dialog programs and the reading of their answers, as pure
// functions over plain values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run_program.h"

namespace tinyfd_internal {

/// The two command-line families: zenity and the programs that copy it, and kdialog.
enum class dialog_family { zenity, kdialog };

/// A dialog program found on PATH.
struct dialog_program {
  dialog_family family = dialog_family::zenity;
  std::string path;
};

/// What a message box shows and asks.
struct message_request {
  std::string_view title;
  std::string_view text;
  std::string_view icon;  // "info", "warning", "error" or "question"; others show as info
  bool yes_no = false;    // a Yes/No question rather than a box with one OK button
  bool yes_has_focus = true;
};

/// What an open-file dialog shows and allows.
struct open_file_request {
  std::string_view title;
  std::string_view default_path;
  std::vector<std::string_view> patterns;  // none empty
  std::string_view description;
  bool multiple = false;
};

/// The argument vector that shows `request` with `program`.
std::vector<std::string> message_command(const dialog_program& program,
                                         const message_request& request);

/// The argument vector that shows `request` with `program`.
std::vector<std::string> open_file_command(const dialog_program& program,
                                           const open_file_request& request);

/// The box's answer from the program's exit status: 1 for OK and Yes, 0 for anything else.
int message_answer(const message_request& request, int exit_status);

/// The paths the program answered with, one a line, readable or not; none when it was
/// cancelled or its answer was cut.
std::vector<std::string> chosen_paths(const open_file_request& request,
                                      const program_result& result);

/// The pieces of `text` between the separators; one empty piece for empty text.
std::vector<std::string> split_at(std::string_view text, char separator);

}  // namespace tinyfd_internal
