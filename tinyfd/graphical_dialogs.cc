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

// kdialog shows a text that looks like markup as rich text. So every text is given as rich
// text that shows it literally: markup characters as entities, and line feeds and runs of
// blanks kept as they are by the paragraph's white-space style.
std::string kdialog_literal_text(std::string_view text) {
  std::string rich = R"(<html><p style="white-space:pre-wrap">)";
  for (const char byte : text) {
    if (byte == '&') {
      rich.append("&amp;");
    } else if (byte == '<') {
      rich.append("&lt;");
    } else if (byte == '>') {
      rich.append("&gt;");
    } else {
      rich.push_back(byte);
    }
  }
  rich.append("</p></html>");
  return rich;
}

std::vector<std::string> kdialog_message(const std::string& path, const message_request& request) {
  return {path, option("title", request.title),
          option(kdialog_message_option(request), kdialog_literal_text(request.text))};
}

std::vector<std::string> zenity_open_file(const std::string& path,
                                          const open_file_request& request) {
  std::vector<std::string> argv{path, "--file-selection", option("title", request.title)};
  if (!request.default_path.empty()) argv.push_back(option("filename", request.default_path));
  if (request.multiple) {
    argv.emplace_back("--multiple");
    // A line feed: the one byte besides zero (which no argument can hold) that the paths
    // zenity answers with are least likely to contain.
    argv.emplace_back("--separator=\n");
  }
  if (!request.patterns.empty()) {
    const std::string patterns = joined(request.patterns, " ");
    const std::string name =
        request.description.empty() ? patterns : std::string(request.description);
    argv.push_back(option("file-filter", name + " | " + patterns));
  }
  return argv;
}

// kdialog takes the start folder and the filter as the two words after --getopenfilename.
// They follow "--", so that neither is read as an option even when it begins with "-". The
// filter has Qt's "DESCRIPTION (PATTERNS)" form, in which kdialog shows the description.
std::vector<std::string> kdialog_open_file(const std::string& path,
                                           const open_file_request& request) {
  std::vector<std::string> argv{path, option("title", request.title)};
  if (request.multiple) {
    argv.emplace_back("--multiple");
    argv.emplace_back("--separate-output");
  }
  argv.emplace_back("--getopenfilename");
  argv.emplace_back("--");
  argv.emplace_back(request.default_path.empty() ? "." : request.default_path);
  if (!request.patterns.empty()) {
    const std::string patterns = joined(request.patterns, " ");
    argv.push_back(request.description.empty()
                       ? patterns
                       : std::string(request.description) + " (" + patterns + ")");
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

std::vector<std::string> chosen_paths(const open_file_request& request,
                                      const program_result& result) {
  const std::string_view answer = without_final_line_feed(result.out);
  if (result.exit_status != 0 || result.out_cut || answer.empty()) return {};
  if (!request.multiple) return {std::string(answer)};
  // Both put one path on each line: zenity as told, kdialog with --separate-output.
  return split_at(answer, '\n');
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
