// The tool's dialogs: what the dialog library receives and how its answers are read.
#include "dialogs.h"

#include <tinyfiledialogs.h>

#include <algorithm>

#include "memory_store.h"

std::vector<std::string> pattern_list(std::string_view pattern_text) {
  std::vector<std::string> patterns;
  while (!pattern_text.empty()) {
    // With no further "|", find gives npos and min turns it into the length of the rest, so the
    // last piece takes the same path as the others.
    const std::size_t end = std::min(pattern_text.find('|'), pattern_text.size());
    if (end > 0) patterns.emplace_back(pattern_text.substr(0, end));
    // Drops the piece and its "|". The last piece has none, so end + 1 would pass the length,
    // which remove_prefix must not do: "*.a|*.b" loses 4 bytes, then 3.
    pattern_text.remove_prefix(std::min(end + 1, pattern_text.size()));
  }
  return patterns;
}

std::string icon_word(std::string_view icon) {
  std::string word(icon);
  std::transform(word.begin(), word.end(), word.begin(), [](char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
  });
  return word;
}

void show_message(const std::string& title, const std::string& text, std::string_view icon) {
  std::string icon_text;
  {
    const store_scope store(memory_store::dialog_texts);
    icon_text = icon_word(icon);
  }
  tinyfd_messageBox(title.c_str(), text.c_str(), "ok", icon_text.c_str(), 1);
}

std::string choose_files(const std::string& title, const std::string& default_path,
                         std::string_view pattern_text, const std::string& description,
                         int allow_several) {
  std::vector<std::string> patterns;
  std::vector<const char*> pattern_pointers;
  {
    const store_scope store(memory_store::pattern_list);
    patterns = pattern_list(pattern_text);
    pattern_pointers.assign(patterns.size() + 1, nullptr);  // ends absent
    for (std::size_t i = 0; i < patterns.size(); ++i) pattern_pointers[i] = patterns[i].c_str();
  }
  const char* answer = tinyfd_openFileDialog(
      title.c_str(), default_path.c_str(), static_cast<int>(patterns.size()),
      pattern_pointers.data(), description.empty() ? nullptr : description.c_str(),
      allow_several != 0 ? 1 : 0);
  if (answer == nullptr) return {};
  const store_scope store(memory_store::dialog_answer);
  return answer;
}

bool ask_yes_no(const std::string& title, const std::string& text) {
  const int answer = tinyfd_messageBox(title.c_str(), text.c_str(), "yesno", "error", 1);
  // Both 0 and 2 count as a refusal, on which report_pending_error ends the run; an answer of 1
  // lets it go on.
  return answer != 0 && answer != 2;
}
