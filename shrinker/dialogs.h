// The tool's three dialogs over the dialog library: a message box, the open-file dialog and
// the yes/no error box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Shows a modal box with one "ok" button and returns when it is dismissed. The icon word
/// reaches the library in small letters.
void show_message(const std::string& title, const std::string& text,
                  std::string_view icon = "info");

/// Shows the open-file dialog; several files may be chosen when `allow_several` is not 0.
/// Returns the chosen readable paths joined with "|", or the empty text when none.
std::string choose_files(const std::string& title, const std::string& default_path,
                         std::string_view pattern_text, const std::string& description,
                         int allow_several);

/// Shows a modal yes/no box with the error icon; false when the library answers 0 (No, or
/// the box closed) or 2, true otherwise.
bool ask_yes_no(const std::string& title, const std::string& text);

/// The patterns of `pattern_text`: its runs of bytes between "|", none of them empty.
std::vector<std::string> pattern_list(std::string_view pattern_text);

/// `icon` with every byte from A to Z made small.
std::string icon_word(std::string_view icon);
