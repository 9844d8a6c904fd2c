// Plain prompts on the terminal (/dev/tty) for when no graphical dialog can be shown. Only
// /dev/tty is used: the caller's standard output and standard error are left alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tinyfd_internal {

/// Writes `prompt` to the terminal and reads one line back, without its line feed; end of
/// input reads as an empty line. Empty when there is no terminal to ask on.
std::optional<std::string> ask_on_terminal(std::string_view prompt);

/// The prompt of a message box: title, text, then "[Enter] " or "[y/n] ".
std::string message_prompt(std::string_view title, std::string_view text, bool yes_no);

/// The prompt of an open-file dialog: the title, then a request for one or more paths.
std::string open_file_prompt(std::string_view title, bool multiple);

/// Whether a reply to a yes/no prompt means Yes: it starts with "y" or "Y".
bool means_yes(std::string_view reply);

}  // namespace tinyfd_internal
