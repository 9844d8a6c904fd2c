// Argument vectors for zenity-like programs and kdialog. Every text travels inside a single
// "--option=value" word, so no text can ever be read as an option of its own.
#include "graphical_dialogs.h"

namespace tinyfd_internal {
namespace {

std::string option(std::string_view name, std::string_view value) {
  std::string word = "--";
  word.append(name).append("=").append(value);
  return word;
}

std::string joined(const std::vector<std::string_view>& pieces, std::string_view separator) {
  std::string text;
  for (std::string_view piece : pieces) {
    if (!text.empty()) text.append(separator);
    text.append(piece);
  }
  return text;
}

std::string_view zenity_icon_name(std::string_view icon) {
  if (icon == "warning") return "dialog-warning";
  if (icon == "error") return "dialog-error";
  if (icon == "question") return "dialog-question";
  return "dialog-information";
}

std::string_view zenity_message_mode(const message_request& request) {
  if (request.yes_no) return "--question";
  if (request.icon == "warning") return "--warning";
  if (request.icon == "error") return "--error";
  return "--info";
}

std::vector<std::string> zenity_message(const std::string& path, const message_request& request) {
  std::vector<std::string> argv{path,
                                std::string(zenity_message_mode(request)),
                                option("title", request.title),
                                option("text", request.text),
                                "--no-markup",
                                option("icon-name", zenity_icon_name(request.icon))};
  if (request.yes_no && !request.yes_has_focus) argv.emplace_back("--default-cancel");
  return argv;
}

// kdialog parses its command line with Qt's parser, which takes "--option=value" for every
// option that has a value, so the text is attached to the option word rather than following
// it; a text that starts with "-" stays a value.
std::string_view kdialog_message_option(const message_request& request) {
  if (request.yes_no) return "yesno";
  if (request.icon == "warning") return "sorry";
  if (request.icon == "error") return "error";
  return "msgbox";
}

std::vector<std::string> kdialog_message(const std::string& path, const message_request& request) {
  return {path, option("title", request.title),
          option(kdialog_message_option(request), request.text)};
}

std::vector<std::string> zenity_open_file(const std::string& path,
                                          const open_file_request& request) {
  std::vector<std::string> argv{path, "--file-selection", option("title", request.title)};
  if (!request.default_path.empty()) argv.push_back(option("filename", request.default_path));
  if (request.multiple) {
    argv.emplace_back("--multiple");
    argv.emplace_back("--separator=|");
  }
  if (!request.patterns.empty()) {
    const std::string patterns = joined(request.patterns, " ");
    const std::string name =
        request.description.empty() ? patterns : std::string(request.description);
    argv.push_back(option("file-filter", name + " | " + patterns));
  }
  return argv;
}

// kdialog takes the filter as a positional word after the start directory, in its
// "PATTERNS|DESCRIPTION" form. That word starts with the first pattern; should that begin
// with "-" the filter is left out rather than risk it being read as an option.
std::vector<std::string> kdialog_open_file(const std::string& path,
                                           const open_file_request& request) {
  std::vector<std::string> argv{path, option("title", request.title)};
  if (request.multiple) {
    argv.emplace_back("--multiple");
    argv.emplace_back("--separate-output");
  }
  const std::string_view start = request.default_path.empty() ? "." : request.default_path;
  argv.push_back(option("getopenfilename", start));
  if (!request.patterns.empty() && request.patterns.front().front() != '-') {
    std::string filter = joined(request.patterns, " ");
    if (!request.description.empty()) filter.append("|").append(request.description);
    argv.push_back(filter);
  }
  return argv;
}

std::string_view without_final_line_feed(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<std::string> message_command(const dialog_program& program,
                                         const message_request& request) {
  return program.family == dialog_family::zenity ? zenity_message(program.path, request)
                                                 : kdialog_message(program.path, request);
}

std::vector<std::string> open_file_command(const dialog_program& program,
                                           const open_file_request& request) {
  return program.family == dialog_family::zenity ? zenity_open_file(program.path, request)
                                                 : kdialog_open_file(program.path, request);
}

int message_answer(const message_request& request, int exit_status) {
  if (!request.yes_no) return 1;
  return exit_status == 0 ? 1 : 0;
}

std::vector<std::string> chosen_paths(dialog_family family, const open_file_request& request,
                                      const program_result& result) {
  const std::string_view answer = without_final_line_feed(result.out);
  if (result.exit_status != 0 || answer.empty()) return {};
  if (!request.multiple) return {std::string(answer)};
  // zenity was told to separate with "|"; kdialog puts one path on each line.
  return split_at(answer, family == dialog_family::zenity ? '|' : '\n');
}

std::vector<std::string> split_at(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  for (;;) {
    const size_t end = text.find(separator);
    pieces.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

}  // namespace tinyfd_internal
