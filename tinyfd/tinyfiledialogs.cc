// The C entry points: each picks how to show itself (a graphical program, the terminal, or
// nothing at all) and turns C strings into plain values and back.
#include "tinyfiledialogs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphical_dialogs.h"
#include "run_program.h"
#include "terminal_prompt.h"

namespace tinyfd_internal {
namespace {

std::string_view text_or_empty(const char* text) {
  return text == nullptr ? "" : text;
}

std::string_view environment_value(const char* name) {
  return text_or_empty(std::getenv(name));
}

bool has_display() {
  return !environment_value("DISPLAY").empty() || !environment_value("WAYLAND_DISPLAY").empty();
}

std::optional<dialog_program> find_on_path_as(dialog_family family, std::string_view name) {
  const char* path_variable = std::getenv("PATH");
  // Without PATH, the usual places.
  std::string path = find_on_path(name, path_variable != nullptr ? path_variable : "/usr/bin:/bin");
  if (path.empty()) return std::nullopt;
  return dialog_program{family, std::move(path)};
}

// Programs that share zenity's command line, in order of preference.
std::optional<dialog_program> find_zenity_like() {
  std::optional<dialog_program> program = find_on_path_as(dialog_family::zenity, "zenity");
  if (!program) program = find_on_path_as(dialog_family::zenity, "qarma");
  if (!program) program = find_on_path_as(dialog_family::zenity, "matedialog");
  return program;
}

// kdialog comes first in a KDE session, and otherwise only when no zenity-like program is
// there.
std::optional<dialog_program> find_dialog_program() {
  if (!has_display()) return std::nullopt;
  if (environment_value("KDE_FULL_SESSION") == "true") {
    if (auto program = find_on_path_as(dialog_family::kdialog, "kdialog")) return program;
  }
  if (auto program = find_zenity_like()) return program;
  return find_on_path_as(dialog_family::kdialog, "kdialog");
}

// The answer of a box that could not be shown.
int unshown_message_answer(bool yes_no) {
  return yes_no ? 0 : 1;
}

int show_message_box(const message_request& request) {
  if (const auto program = find_dialog_program()) {
    // Only the exit status counts; whatever the program prints is read and dropped.
    const auto result = run_program(message_command(*program, request), 0);
    return result ? message_answer(request, result->exit_status)
                  : unshown_message_answer(request.yes_no);
  }
  if (const auto reply =
          ask_on_terminal(message_prompt(request.title, request.text, request.yes_no))) {
    return request.yes_no ? (means_yes(*reply) ? 1 : 0) : 1;
  }
  return unshown_message_answer(request.yes_no);
}

// Opening is the test, as it is what the caller will do next: permissions, access control
// lists and missing files all count alike. O_NONBLOCK keeps a FIFO from holding us up.
bool can_open_for_reading(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::optional<std::string> readable_paths_joined(const std::vector<std::string>& paths) {
  std::string joined;
  bool any = false;
  for (const std::string& path : paths) {
    if (!can_open_for_reading(path)) continue;
    if (any) joined.push_back('|');
    joined.append(path);
    any = true;
  }
  if (!any) return std::nullopt;
  return joined;
}

std::optional<std::string> show_open_file_dialog(const open_file_request& request) {
  if (const auto program = find_dialog_program()) {
    const auto result = run_program(open_file_command(*program, request), answer_limit);
    if (!result) return std::nullopt;
    return readable_paths_joined(chosen_paths(request, *result));
  }
  if (const auto reply = ask_on_terminal(open_file_prompt(request.title, request.multiple))) {
    if (reply->empty()) return std::nullopt;
    return readable_paths_joined(request.multiple ? split_at(*reply, '|')
                                                  : std::vector<std::string>{*reply});
  }
  return std::nullopt;
}

std::vector<std::string_view> filter_patterns(int count, const char* const* patterns) {
  std::vector<std::string_view> kept;
  if (patterns == nullptr) return kept;
  for (int i = 0; i < count; ++i) {
    if (patterns[i] != nullptr && patterns[i][0] != '\0') kept.emplace_back(patterns[i]);
  }
  return kept;
}

// The one answer buffer of the open-file dialog, kept until the next call.
std::string& open_file_answer() {
  static std::string answer;
  return answer;
}

}  // namespace
}  // namespace tinyfd_internal

extern "C" int tinyfd_messageBox(char const* aTitle, char const* aMessage, char const* aDialogType,
                                 char const* aIconType, int aDefaultButton) {
  using namespace tinyfd_internal;
  const bool yes_no = aDialogType != nullptr && std::strcmp(aDialogType, "yesno") == 0;
  try {
    message_request request;
    request.title = text_or_empty(aTitle);
    request.text = text_or_empty(aMessage);
    request.icon = text_or_empty(aIconType);
    request.yes_no = yes_no;
    request.yes_has_focus = aDefaultButton != 0;
    return show_message_box(request);
  } catch (...) {
    // Out of memory or the like: answer as if no box could be shown; C callers cannot
    // take an exception.
    return unshown_message_answer(yes_no);
  }
}

extern "C" char* tinyfd_openFileDialog(char const* aTitle, char const* aDefaultPathAndOrFile,
                                       int aNumOfFilterPatterns, char const* const* aFilterPatterns,
                                       char const* aSingleFilterDescription,
                                       int aAllowMultipleSelects) {
  using namespace tinyfd_internal;
  try {
    open_file_request request;
    request.title = text_or_empty(aTitle);
    request.default_path = text_or_empty(aDefaultPathAndOrFile);
    request.patterns = filter_patterns(aNumOfFilterPatterns, aFilterPatterns);
    request.description = text_or_empty(aSingleFilterDescription);
    request.multiple = aAllowMultipleSelects != 0;
    std::optional<std::string> answer = show_open_file_dialog(request);
    if (!answer) return nullptr;
    std::string& buffer = open_file_answer();
    buffer = std::move(*answer);
    return buffer.data();
  } catch (...) {
    // As for message boxes: no exception may reach a C caller.
    return nullptr;
  }
}
