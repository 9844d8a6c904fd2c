// What the dialog program receives and inherits: texts byte for byte with no shell in
// between, standard input on /dev/null, no other descriptors; and the tool's own standard
// output and error stay untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "dialog_probe.h"
#include "fake_dialog_script.h"
#include "files.h"

namespace tinyfd_tests {
namespace {

using test_support::script_default_answer;

// Shell syntax of every kind, a line feed, and bytes that are not ASCII.
const std::string hostile =
    "\"$(touch pwned)\" `touch pwned`; touch pwned\n<in >out &bg \xC3\xA9\xFF";
// The same with kdialog's markup characters as entities.
const std::string hostile_escaped =
    "\"$(touch pwned)\" `touch pwned`; touch pwned\n&lt;in &gt;out &amp;bg \xC3\xA9\xFF";
// A title that looks like options.
const std::string hostile_title = "--text=x -- --title " + hostile;
// A file name holding all the same (but no "/").
const std::string hostile_name = "$(touch pwned) `touch pwned` & <x> \xC3\xA9\xFF\nsecond line";

/// Puts touch beside the fake programs on PATH, so that a shell that ran one of the texts
/// would leave "pwned".
void put_touch_on_path(const dialog_setup& setup) {
  if (symlink("/usr/bin/touch", (setup.bin + "/touch").c_str()) != 0) {
    throw std::runtime_error("cannot link touch into " + setup.bin);
  }
}

// Whether a "touch pwned" ran anywhere below `root`.
bool pwned_anywhere(const std::string& root) {
  const std::filesystem::recursive_directory_iterator entries(root);
  return std::any_of(begin(entries), end(entries),
                     [](const auto& entry) { return entry.path().filename() == "pwned"; });
}

TEST(dialog_isolation, hostile_texts_reach_the_program_byte_for_byte) {
  const std::string pattern = "*$(touch pwned)`touch pwned`.png";
  const struct {
    const char* program;
    std::vector<std::string> call;
    std::vector<std::string> expected;  // after argv[0]
  } cases[] = {
      {"zenity",
       message_box_call(hostile_title, hostile, "yesno", "question"),
       {"--question", "--title=" + hostile_title, "--text=" + hostile, "--no-markup",
        "--icon-name=dialog-question"}},
      {"zenity",
       open_file_call(hostile_title, "/tmp/" + hostile, true, hostile, 1, {pattern}),
       {"--file-selection", "--title=" + hostile_title, "--filename=/tmp/" + hostile, "--multiple",
        "--separator=\n", "--file-filter=" + hostile + " | " + pattern}},
      {"kdialog",
       message_box_call(hostile_title, hostile, "ok", "error"),
       {"--title=" + hostile_title, "--error=" + kdialog_literal(hostile_escaped)}},
      {"kdialog",
       open_file_call(hostile_title, "/tmp/" + hostile, false, hostile, 1, {pattern}),
       {"--title=" + hostile_title, "--getopenfilename", "--", "/tmp/" + hostile,
        hostile + " (" + pattern + ")"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.call.at(0));
    const dialog_setup setup({c.program});
    put_touch_on_path(setup);
    const auto result = run_probe(c.call, setup.desktop_env(), setup.dir.path());
    EXPECT_EQ(result.err, "");
    std::vector<std::string> expected{setup.bin + "/" + c.program};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(setup.calls(), call_list{expected});
    EXPECT_FALSE(pwned_anywhere(setup.dir.path()));
  }
}

TEST(dialog_isolation, hostile_file_names_come_back_byte_for_byte) {
  for (const char* program : {"zenity", "kdialog"}) {
    SCOPED_TRACE(program);
    const dialog_setup setup({program});
    put_touch_on_path(setup);
    const std::string path = setup.dir / hostile_name;
    test_support::write_file(path, "picture");
    script_default_answer(setup.record, 0, path + "\n");
    const auto result = run_probe(open_file_call("Pick", "", false, "", 0, {}), setup.desktop_env(),
                                  setup.dir.path());
    EXPECT_EQ(result.out, path_answer(path));
    EXPECT_FALSE(pwned_anywhere(setup.dir.path()));
  }
}

// The probe first opens a descriptor without close-on-exec, and its standard input is a pipe;
// the fake writes noise to its standard error.
TEST(dialog_isolation, program_gets_dev_null_input_and_no_other_descriptors) {
  const struct {
    const char* program;
    std::vector<std::string> call;
    bool opens_file;
  } cases[] = {
      {"zenity", message_box_call("T", "M", "yesno", "question"), false},
      {"zenity", open_file_call("T", "", true, "", 0, {}), true},
      {"kdialog", message_box_call("T", "M", "ok", "info"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.call.at(0));
    const dialog_setup setup({c.program});
    const std::string chosen = setup.dir / "chosen";
    test_support::write_file(chosen, "picture");
    script_default_answer(setup.record, 0, chosen + "\n");
    test_support::run_options options;
    options.argv = {probe_path(), "--leak-fd"};
    options.argv.insert(options.argv.end(), c.call.begin(), c.call.end());
    options.env = setup.desktop_env();
    options.stdin_text = "standard input of the tool\n";
    const auto result = test_support::run(options);
    EXPECT_EQ(result.out, c.opens_file ? path_answer(chosen) : int_answer(1));
    EXPECT_EQ(result.err, "");
    ASSERT_EQ(setup.calls().size(), 1u);
    EXPECT_EQ(test_support::dialog_call_info(setup.record, 1), clean_start);
  }
}

// A parent may leave SIGCHLD ignored, which exec keeps; the program's answer must still count,
// and the program must start with default signal handling and no blocked signals. The probe
// also checks that SIGCHLD is ignored again afterwards.
TEST(dialog_isolation, answers_count_whatever_signal_settings_the_caller_inherited) {
  const struct {
    const char* program;
    std::vector<std::string> call;
    const char* out;  // the fake's answer after status 0
    bool opens_file;
  } cases[] = {
      {"zenity", message_box_call("T", "M", "yesno", "error"), "", false},
      {"zenity", open_file_call("T", "", true, "", 0, {}), "a\nb\n", true},
      {"kdialog", message_box_call("T", "M", "yesno", "error"), "", false},
      {"kdialog", open_file_call("T", "", true, "", 0, {}), "a\nb\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.call.at(0));
    const dialog_setup setup({c.program});
    test_support::write_file(setup.dir / "a", "A");
    test_support::write_file(setup.dir / "b", "B");
    script_default_answer(setup.record, 0, c.out);
    test_support::run_options options;
    options.argv = {probe_path(), "--odd-signals"};
    options.argv.insert(options.argv.end(), c.call.begin(), c.call.end());
    options.env = setup.desktop_env();
    options.cwd = setup.dir.path();
    const auto result = test_support::run(options);
    EXPECT_EQ(result.exit_status, 0) << "4: SIGCHLD was not ignored again afterwards";
    EXPECT_EQ(result.out, c.opens_file ? path_answer("a|b") : int_answer(1));
    EXPECT_EQ(result.err, "");
    ASSERT_EQ(setup.calls().size(), 1u);
    EXPECT_EQ(test_support::dialog_call_info(setup.record, 1), clean_start);
  }
}

}  // namespace
}  // namespace tinyfd_tests
