// Test helpers that run the probe program against the fake dialog programs.
#include "dialog_probe.h"

#include <sys/stat.h>

#include <stdexcept>

#include "fake_dialog_script.h"
#include "files.h"

#ifndef TINYFD_PROBE_PATH
#error "TINYFD_PROBE_PATH must name the probe program"
#endif

namespace tinyfd_tests {
namespace {

// The colon keeps a real text apart from NULL: the text "null" becomes ":null", an empty text
// becomes ":", and only nullopt becomes the bare word "null". The probe's text_of undoes this by
// skipping the first character.
std::string text_word(const text& value) {
  return value ? ":" + *value : "null";
}

// mkdir applies the umask to the mode, so chmod sets it again: under umask 022 a request for 0777
// would otherwise leave 0755. A path that already exists makes mkdir fail, and this throws.
void make_directory(const std::string& path, mode_t mode) {
  if (mkdir(path.c_str(), mode) != 0 || chmod(path.c_str(), mode) != 0) {
    throw std::runtime_error("cannot create " + path);
  }
}

}  // namespace

// The word order is the one show_message reads by index, and the probe accepts "message" only with
// exactly five words after it.
std::vector<std::string> message_box_call(const text& title, const text& message, const text& type,
                                          const text& icon, int default_button) {
  return {"message",       text_word(title), text_word(message),
          text_word(type), text_word(icon),  std::to_string(default_button)};
}

// `count` travels apart from `patterns` and is not checked against it, so a test may pass a count
// that differs from the number of patterns.
std::vector<std::string> open_file_call(const text& title, const text& default_path, bool multiple,
                                        const text& description, int count,
                                        const std::vector<text>& patterns) {
  std::vector<std::string> call{"open",
                                text_word(title),
                                text_word(default_path),
                                multiple ? "1" : "0",
                                text_word(description),
                                std::to_string(count)};
  for (const text& pattern : patterns) call.push_back(text_word(pattern));
  return call;
}

std::string int_answer(int answer) {
  return "answer: " + std::to_string(answer) + "\n";
}

// The brackets tell an empty text, "answer: []", from NULL.
std::string path_answer(const text& answer) {
  return answer ? "answer: [" + *answer + "]\n" : "answer: NULL\n";
}

// Without pre-wrap, HTML would collapse runs of blanks and line feeds in the text.
std::string kdialog_literal(const std::string& escaped) {
  return R"(<html><p style="white-space:pre-wrap">)" + escaped + "</p></html>";
}

// `dir` is declared before `bin` and `record`, so it exists when their paths are formed;
// reordering the members would break that. calls/ is writable by everyone because
// run_probe_as_nobody starts the fakes as another user.
dialog_setup::dialog_setup(const std::vector<std::string>& programs)
    : bin(dir / "bin"), record(dir / "calls"), programs_(programs) {
  make_directory(bin, 0755);
  make_directory(record, 0777);
  test_support::install_fake_dialogs(bin, programs);
}

std::vector<std::string> dialog_setup::desktop_env(const std::vector<std::string>& extra) const {
  std::vector<std::string> env = test_support::desktop_env(bin);
  env.push_back("FAKE_DIALOG_DIR=" + record);
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<std::string> dialog_setup::session_env(const std::vector<std::string>& extra) const {
  // PATH holds bin/ alone, so a dialog program installed on the machine is not found through it.
  std::vector<std::string> env{"PATH=" + bin, "HOME=/tmp", "LANG=C.UTF-8",
                               "FAKE_DIALOG_DIR=" + record};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

call_list dialog_setup::calls() const {
  return test_support::dialog_calls(record);
}

test_support::run_result dialog_setup::run_probe_as_nobody(const std::vector<std::string>& call,
                                                           const std::vector<std::string>& env,
                                                           const std::string& cwd) const {
  const std::string probe = dir / "probe";
  test_support::copy_executable(probe_path(), probe);
  // Only the names given to the constructor are replaced by copies; a program that a test wrote
  // into bin/ itself stays as it is.
  for (const std::string& name : programs_) {
    test_support::copy_executable(test_support::fake_dialog_path(), bin + "/" + name);
  }
  test_support::run_options options;
  std::vector<std::string> argv{probe};
  argv.insert(argv.end(), call.begin(), call.end());
  options.argv = test_support::as_nobody(argv);
  options.env = env;
  options.cwd = cwd;
  return test_support::run(options);
}

test_support::run_result run_probe(const std::vector<std::string>& call,
                                   const std::vector<std::string>& env, const std::string& cwd) {
  test_support::run_options options;
  options.argv = {probe_path()};
  options.argv.insert(options.argv.end(), call.begin(), call.end());
  options.env = env;
  options.cwd = cwd;
  return test_support::run(options);
}

std::string probe_path() {
  return TINYFD_PROBE_PATH;
}

}  // namespace tinyfd_tests
