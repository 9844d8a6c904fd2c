// A recording stand-in for the dialog library, linked into the in-process tests: it keeps
// every call's arguments and answers as the test sets it.
#pragma once

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct recorded_dialog {
  bool file_dialog = false;
  std::string title;
  std::string text;                        // message boxes
  std::string dialog_type;                 // message boxes
  std::string icon;                        // message boxes
  int default_button = 0;                  // message boxes
  std::string default_path;                // file dialog
  int pattern_count = 0;                   // file dialog
  std::vector<std::string> patterns;       // file dialog, up to the absent entry
  bool patterns_end_absent = false;        // file dialog: the entry after the last is absent
  std::optional<std::string> description;  // file dialog
  int allow_multiple = 0;                  // file dialog
  bool operator==(const recorded_dialog&) const = default;
};

/// For test failures: every field by name.
void PrintTo(const recorded_dialog& call, std::ostream* out);

/// The record of a message box with these arguments.
recorded_dialog message_box_record(const std::string& title, const std::string& text,
                                   const std::string& dialog_type, const std::string& icon,
                                   int default_button);

/// The record of the tool's own file dialog: its title, an empty default path, the four image
/// patterns, the description "Image Files" and several files allowed.
recorded_dialog image_file_dialog_record();

namespace recording {

/// Forgets every call and scripted answer.
void reset();

/// Every call since the last reset, in order.
const std::vector<recorded_dialog>& calls();

/// The answers of the next message boxes, in order; after them every box answers
/// `default_message_answer` (1 unless set).
void queue_message_answers(std::deque<int> answers);
void set_default_message_answer(int answer);

/// The answer of every file dialog: a text, or absent.
void set_file_dialog_answer(std::optional<std::string> answer);

/// Overwrites, in place, the text the last file dialog returned, as a library that reuses
/// its answer buffer would at its next call.
void overwrite_file_dialog_answer();

/// Also write one line per message box to standard error ("box: TITLE | TEXT", line
/// feeds as \n), for tests whose process ends inside the call.
void echo_to_stderr(bool on);

/// Records nothing and asks for no memory: every message box is only written to standard
/// error ("box: TITLE | TEXT | TYPE | ICON", line feeds as \n) and answered as scripted, for
/// tests in which allocations fail on purpose.
void echo_only(bool on);

}  // namespace recording
