// The recording stand-in for the dialog library's two entry points.
#include "recording_dialogs.h"

#include <tinyfiledialogs.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

// State shared by the `recording` functions, which script it, and the two `tinyfd_` functions,
// which consume it.
std::vector<recorded_dialog> recorded;
std::deque<int> message_answers;
int default_message_answer = 1;
std::optional<std::string> file_answer;
// Owns the characters behind the pointer tinyfd_openFileDialog returns, so they outlive the call.
std::string file_answer_storage;
bool echo = false;
bool echo_without_recording = false;

// Keeps a null argument distinct from an empty one in the record; a std::string cannot be built
// from null.
std::string text_of(const char* text) {
  return text == nullptr ? "<absent>" : text;
}

/// Writes `text` to standard error with line feeds as \n, without asking for memory.
void put_escaped(const char* text) {
  if (text == nullptr) text = "<absent>";
  for (; *text != '\0'; ++text) {
    if (*text == '\n') {
      std::fputs("\\n", stderr);
    } else {
      std::fputc(*text, stderr);
    }
  }
}

/// Writes "box: " and `fields` joined with " | " as one line to standard error, without
/// asking for memory.
void put_box_line(std::initializer_list<const char*> fields) {
  std::fputs("box: ", stderr);
  // Empty before the first field only, so "A" and "B" give "box: A | B".
  const char* separator = "";
  for (const char* field : fields) {
    std::fputs(separator, stderr);
    put_escaped(field);
    separator = " | ";
  }
  std::fputc('\n', stderr);
}

// Takes queued answers first, then the default: with 0 and 2 queued and a default of 1, four boxes
// get 0, 2, 1, 1.
int next_message_answer() {
  if (message_answers.empty()) return default_message_answer;
  const int answer = message_answers.front();
  message_answers.pop_front();
  return answer;
}

}  // namespace

namespace recording {

void reset() {
  // `file_answer_storage` is left alone, so a reset does not disturb text that was already handed
  // out.
  recorded.clear();
  message_answers.clear();
  default_message_answer = 1;
  file_answer.reset();
  echo = false;
  echo_without_recording = false;
}

// Refers to the live list: a later dialog may move its elements and a reset removes them, so copy
// what must last.
const std::vector<recorded_dialog>& calls() {
  return recorded;
}

void queue_message_answers(std::deque<int> answers) {
  // Replaces whatever is still queued instead of adding to it.
  message_answers = std::move(answers);
}

void set_default_message_answer(int answer) {
  default_message_answer = answer;
}

void set_file_dialog_answer(std::optional<std::string> answer) {
  file_answer = std::move(answer);
}

void overwrite_file_dialog_answer() {
  // The length stays the same and nothing is reallocated, so the returned pointer remains valid:
  // "/a.bin" turns into "######". Code that kept the pointer sees the change, code that copied the
  // text does not.
  std::fill(file_answer_storage.begin(), file_answer_storage.end(), '#');
}

void echo_to_stderr(bool on) {
  echo = on;
}

void echo_only(bool on) {
  echo_without_recording = on;
}

}  // namespace recording

extern "C" int tinyfd_messageBox(char const* aTitle, char const* aMessage, char const* aDialogType,
                                 char const* aIconType, int aDefaultButton) {
  // Tested before a `recorded_dialog` exists, since filling its strings could allocate. This mode
  // therefore also wins over `echo` when both are on.
  if (echo_without_recording) {
    put_box_line({aTitle, aMessage, aDialogType, aIconType});
    return next_message_answer();
  }
  recorded_dialog call;
  call.title = text_of(aTitle);
  call.text = text_of(aMessage);
  call.dialog_type = text_of(aDialogType);
  call.icon = text_of(aIconType);
  call.default_button = aDefaultButton;
  // Prints from the raw arguments, before the record is moved into the list.
  if (echo) put_box_line({aTitle, aMessage});
  recorded.push_back(std::move(call));
  return next_message_answer();
}

extern "C" char* tinyfd_openFileDialog(char const* aTitle, char const* aDefaultPathAndOrFile,
                                       int aNumOfFilterPatterns, char const* const* aFilterPatterns,
                                       char const* aSingleFilterDescription,
                                       int aAllowMultipleSelects) {
  recorded_dialog call;
  call.file_dialog = true;
  call.title = text_of(aTitle);
  call.default_path = text_of(aDefaultPathAndOrFile);
  call.pattern_count = aNumOfFilterPatterns;
  // Stops at the null entry and not at the count, so the array must end in one. A count that
  // disagrees with the list shows up as `pattern_count` differing from the size of `patterns`.
  for (int i = 0; aFilterPatterns != nullptr && aFilterPatterns[i] != nullptr; ++i) {
    call.patterns.emplace_back(aFilterPatterns[i]);
  }
  // Looks one entry past the counted patterns: with a count of 4, index 4 must be null. A null
  // array gives false.
  call.patterns_end_absent =
      aFilterPatterns != nullptr && aFilterPatterns[aNumOfFilterPatterns] == nullptr;
  // Null stays an empty optional here, unlike the other texts, which become "<absent>".
  if (aSingleFilterDescription != nullptr) call.description = aSingleFilterDescription;
  call.allow_multiple = aAllowMultipleSelects;
  recorded.push_back(std::move(call));
  // Null is the library's answer for a cancelled dialog; the call has been recorded by then.
  if (!file_answer) return nullptr;
  // Hands out a copy, so overwriting it leaves the scripted answer intact for the next dialog.
  file_answer_storage = *file_answer;
  return file_answer_storage.data();
}

// Sits in the same namespace as the type because GoogleTest finds it by argument-dependent lookup.
void PrintTo(const recorded_dialog& call, std::ostream* out) {
  *out << "{file_dialog " << call.file_dialog << ", title \"" << call.title << "\", text \""
       << call.text << "\", type \"" << call.dialog_type << "\", icon \"" << call.icon
       << "\", default_button " << call.default_button << ", default_path \"" << call.default_path
       << "\", pattern_count " << call.pattern_count << ", patterns";
  for (const std::string& pattern : call.patterns) *out << " \"" << pattern << "\"";
  *out << ", end absent " << call.patterns_end_absent << ", description "
       << (call.description ? "\"" + *call.description + "\"" : "absent") << ", allow_multiple "
       << call.allow_multiple << "}";
}

recorded_dialog message_box_record(const std::string& title, const std::string& text,
                                   const std::string& dialog_type, const std::string& icon,
                                   int default_button) {
  // The file dialog fields keep their defaults, as they do in a recorded message box, so whole
  // records compare equal.
  recorded_dialog call;
  call.title = title;
  call.text = text;
  call.dialog_type = dialog_type;
  call.icon = icon;
  call.default_button = default_button;
  return call;
}

recorded_dialog image_file_dialog_record() {
  // `default_path` stays empty, which matches a call that passed "" but not one that passed null,
  // recorded as "<absent>". The message box fields are untouched in both.
  recorded_dialog call;
  call.file_dialog = true;
  call.title = "TAVROK SHRINKER - Select Image";
  call.pattern_count = 4;
  call.patterns = {"*.bin", "*.BIN", "*.img", "*.IMG"};
  call.patterns_end_absent = true;
  call.description = "Image Files";
  call.allow_multiple = 1;
  return call;
}
