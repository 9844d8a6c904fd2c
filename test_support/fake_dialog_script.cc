// Scripting and reading back the fake dialog program.
#include "fake_dialog_script.h"

#include <unistd.h>

#include <stdexcept>

#include "files.h"

#ifndef FAKE_DIALOG_PATH
#error "FAKE_DIALOG_PATH must name the fake dialog program"
#endif

namespace test_support {

// Sets up links and answer files for the fake dialog program and turns its record files back into
// argument vectors. Answers and records share one directory and are matched by start number, so a
// test writes the answers before the program under test runs and reads the calls after it.
void install_fake_dialogs(const std::string& bin_dir, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    std::string link = bin_dir;
    link.append("/").append(name);
    if (symlink(FAKE_DIALOG_PATH, link.c_str()) != 0) {
      throw std::runtime_error("cannot link " + link);
    }
  }
}

std::string fake_dialog_path() {
  return FAKE_DIALOG_PATH;
}

void script_answer(const std::string& record_dir, int call, int status, const std::string& out) {
  // The first line is the exit status and all after it is printed: status 1 with "x" is stored as
  // "1\nx".
  write_file(record_dir + "/answer-" + std::to_string(call), std::to_string(status) + '\n' + out,
             0666);
}

void script_default_answer(const std::string& record_dir, int status, const std::string& out) {
  write_file(record_dir + "/answer", std::to_string(status) + "\n" + out, 0666);
}

std::vector<std::vector<std::string>> dialog_calls(const std::string& record_dir) {
  std::vector<std::vector<std::string>> calls;
  // Starts are numbered from 1 without gaps, so the first missing record ends the list.
  for (int call = 1; file_exists(record_dir + "/call-" + std::to_string(call)); ++call) {
    const std::string record = read_file(record_dir + "/call-" + std::to_string(call));
    std::vector<std::string> words;
    size_t start = 0;
    // A null byte ends every word, the last included, so empty words survive: "a\0\0" gives "a"
    // and "".
    for (size_t end; (end = record.find('\0', start)) != std::string::npos; start = end + 1) {
      words.push_back(record.substr(start, end - start));
    }
    calls.push_back(words);
  }
  return calls;
}

std::string dialog_call_info(const std::string& record_dir, int call) {
  return read_file(record_dir + "/call-" + std::to_string(call) + ".info");
}

}  // namespace test_support
