// The end-to-end fixture and the expectations it shares: boxes and console lines, each worked
// out here from the tool's rules rather than by its code.
#include "program_run.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "fake_dialog_script.h"
#include "files.h"

namespace end_to_end {
namespace {

/// The rest of the word of `words` that starts with `prefix`; empty when none does.
std::string option_value(const std::vector<std::string>& words, std::string_view prefix) {
  // The first match wins, so a word given twice counts with its first value.
  const auto word = std::find_if(words.begin(), words.end(), [&](const std::string& candidate) {
    return candidate.starts_with(prefix);
  });
  // For example, "--title=NOT FOUND" with the prefix "--title=" gives "NOT FOUND". An option that
  // is absent and one with an empty value look the same here.
  return word == words.end() ? std::string() : word->substr(prefix.size());
}

// Word 0 is the name the dialog program was started under, so the mode is word 1; a start without
// further words gives an empty kind instead of reading past the end.
box box_of(const std::vector<std::string>& words) {
  return {words.size() > 1 ? words[1] : "", option_value(words, "--title="),
          option_value(words, "--text="), option_value(words, "--icon-name=")};
}

// Only the exit status counts; whatever the command prints is ignored.
bool succeeds_as_nobody(const std::vector<std::string>& argv) {
  test_support::run_options options;
  options.argv = test_support::as_nobody(argv);
  options.env = test_support::bare_env();
  return test_support::run(options).exit_status == 0;
}

}  // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of box.
// PrintToString quotes each text and escapes its line breaks, which keeps a failed comparison of a
// multi-line error box readable.
void PrintTo(const box& shown, std::ostream* out) {
  *out << "{" << testing::PrintToString(shown.kind) << ", " << testing::PrintToString(shown.title)
       << ", " << testing::PrintToString(shown.text) << ", " << testing::PrintToString(shown.icon)
       << "}";
}

void PrintTo(const program_case& c, std::ostream* out) {
  *out << c.name;
}

// GoogleTest accepts only letters, digits and underscores here, and each name must be unique
// within its suite.
std::string program_case_name(const testing::TestParamInfo<program_case>& info) {
  return info.param.name;
}

box not_found_box(const std::string& path) {
  return {"--error", "NOT FOUND", path + " NOT FOUND!", "dialog-error"};
}

box completion_box(const std::string& text) {
  return {"--info", "CONVERSION COMPLETE", text, "dialog-information"};
}

// error_box(70, "Permission denied", 121, "shrinker-160x120") has the title "Unhandled Error #70 -
// shrinker-160x120" and three lines of text: "Line: 121 (in main module)", "Permission denied" and
// "Continue?".
box error_box(int number, const std::string& error, int step, const std::string& program_name) {
  return {"--question", "Unhandled Error #" + std::to_string(number) + " - " + program_name,
          "Line: " + std::to_string(step) + " (in main module)\n" + error + "\nContinue?",
          "dialog-error"};
}

std::string conversion_start_lines(const std::string& output_path) {
  return "\nWriting: \n" + output_path + "\n\n WRITING IMAGE DATA\n";
}

std::string conversion_lines(const std::string& output_path) {
  return conversion_start_lines(output_path) + " CONVERSION COMPLETE\n";
}

void write_nobody_file(const std::string& path, const std::string& bytes, mode_t mode) {
  test_support::write_file(path, bytes, mode);
  // The chmod comes last because a change of owner may clear mode bits and the umask may have cut
  // them at creation. Giving a file away needs root.
  if (chown(path.c_str(), nobody, nobody) != 0 || chmod(path.c_str(), mode) != 0) {
    throw std::runtime_error("cannot hand " + path + " to nobody");
  }
}

// An empty file counts as readable too, since head succeeds at its end. The directories on the way
// must also let nobody through.
bool nobody_can_read(const std::string& path) {
  return succeeds_as_nobody({"/usr/bin/head", "-c1", path});
}

// The question is asked without opening the file, so its bytes stay as they are; a missing file
// gives false.
bool nobody_can_write(const std::string& path) {
  return succeeds_as_nobody({"/usr/bin/test", "-w", path});
}

// The temporary directories are members and exist before this body runs, so every test starts with
// its own dialog program and its own record.
program_run::program_run() {
  test_support::install_fake_dialogs(bin.path(), {"zenity"});
  // Unscripted starts end with 1: No in an error box, a cancelled file dialog.
  test_support::script_default_answer(record.path(), 1);
}

test_support::run_result program_run::run_program(const std::vector<std::string>& args) {
  test_support::run_options options;
  options.argv.push_back(program);
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  return run_with(options);
}

test_support::run_result program_run::run_program_as_nobody(const std::vector<std::string>& args) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  test_support::run_options options;
  options.argv = test_support::as_nobody(argv);
  return run_with(options);
}

// The words and the start directory are filled in only when empty, but the environment is always
// replaced, so one set by the caller has no effect.
test_support::run_result program_run::start(test_support::run_options options) {
  if (options.argv.empty()) options.argv.push_back(program);
  if (options.cwd.empty()) options.cwd = work.path();
  options.env = test_support::desktop_env(bin.path());
  // The fake gets the same directory that answer() writes to and dialog_calls() reads from.
  options.env.push_back("FAKE_DIALOG_DIR=" + record.path());
  return test_support::run(options);
}

// These are EXPECTs because an ASSERT cannot be used in a function that returns a value; after a
// failure the test still gets the result and goes on.
test_support::run_result program_run::run_with(test_support::run_options options) {
  test_support::run_result result = start(std::move(options));
  EXPECT_EQ(result.signal, 0) << "the program was killed";
  EXPECT_EQ(result.exit_status, 0) << "every run ends with status 0";
  EXPECT_EQ(result.err, "") << "the tool writes nothing to standard error";
  return result;
}

// Call this before building an argument vector from `program`, or the vector still names the
// program outside `exe`.
void program_run::use_private_copies() {
  const std::string copy = exe / std::filesystem::path(program).filename().string();
  test_support::copy_executable(program, copy);
  program = copy;
  // This goes to the same name that the constructor installed the fake under.
  test_support::copy_executable(FAKE_DIALOG_PATH, bin / "zenity");
}

// Answers have to be written before the run that needs them. With answers for calls 1 and 2 only,
// a third box gets the default status 1.
void program_run::answer(int call, int status, const std::string& out) const {
  test_support::script_answer(record.path(), call, status, out);
}

std::vector<box> program_run::boxes() const {
  const auto calls = dialog_calls();
  std::vector<box> shown;
  std::transform(calls.begin(), calls.end(), std::back_inserter(shown), box_of);
  return shown;
}

std::vector<std::vector<std::string>> program_run::dialog_calls() const {
  return test_support::dialog_calls(record.path());
}

bool program_run::pwned_file_exists() const {
  const std::string program_directory = std::filesystem::path(program).parent_path().string();
  const std::vector<std::string> directories{work.path(), bin.path(), record.path(), exe.path(),
                                             program_directory};
  // Only the top level of each directory is looked at, not what lies below it.
  return std::any_of(directories.begin(), directories.end(), [](const std::string& directory) {
    return test_support::file_exists(directory + "/pwned");
  });
}

}  // namespace end_to_end
