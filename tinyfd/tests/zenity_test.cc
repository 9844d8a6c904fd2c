// The command lines given to zenity and the reading of its answers, through the probe and the
// fake zenity.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dialog_probe.h"
#include "fake_dialog_script.h"
#include "files.h"
#include "privileges.h"

namespace tinyfd_tests {
namespace {

using test_support::script_default_answer;
using test_support::write_file;

// Runs the probe with a fake zenity on PATH and checks both directions: the arguments the library
// passes, and the result it derives from the exit status and output it gets back. Each table row
// makes its own dialog_setup, so the recorded calls belong to that row alone. Where an answer
// matters, script_default_answer has to run before the probe, and setup.calls() is read after it.
// The last test runs the probe as nobody, because file permissions do not hold root back.
struct message_case {
  const char* name;
  // std::nullopt stands for a NULL argument, which is a different case from an empty string.
  text type;
  text icon;
  int default_button;
  bool default_cancel;  // whether "--default-cancel" ends the command line
  const char* mode;
  const char* icon_name;
};

// The box type decides first: "yesno" gives --question whatever the icon. An "ok" box takes its
// mode from the icon, except that "question" gives --info and keeps only the dialog-question icon.
// A NULL, empty or unknown icon counts as "info".
TEST(zenity_message, command_line_for_each_box_type_and_icon) {
  // clang-format off
  const message_case cases[] = {
      {"ok info", "ok", "info", 1, false, "--info", "dialog-information"},
      {"ok warning", "ok", "warning", 1, false, "--warning", "dialog-warning"},
      {"ok error", "ok", "error", 1, false, "--error", "dialog-error"},
      {"ok question", "ok", "question", 1, false, "--info", "dialog-question"},
      {"ok empty icon", "ok", "", 1, false, "--info", "dialog-information"},
      {"ok NULL icon", "ok", std::nullopt, 1, false, "--info", "dialog-information"},
      {"ok unknown icon", "ok", "bogus", 1, false, "--info", "dialog-information"},
      {"ok ignores the default button", "ok", "info", 0, false, "--info", "dialog-information"},
      {"NULL type shows as ok", std::nullopt, "error", 1, false, "--error", "dialog-error"},
      {"yesno question", "yesno", "question", 1, false, "--question", "dialog-question"},
      {"yesno error", "yesno", "error", 1, false, "--question", "dialog-error"},
      {"yesno with No focused", "yesno", "warning", 0, true, "--question", "dialog-warning"},
  };
  // clang-format on
  for (const message_case& c : cases) {
    SCOPED_TRACE(c.name);
    const dialog_setup setup({"zenity"});
    const auto result = run_probe(
        message_box_call("Title", "Text", c.type, c.icon, c.default_button), setup.desktop_env());
    EXPECT_EQ(result.err, "");
    // The comparison covers order as well as content, starting with the full path found on PATH.
    // Without --no-markup zenity would interpret markup characters in the text.
    std::vector<std::string> expected{
        setup.bin + "/zenity", c.mode,        "--title=Title",
        "--text=Text",         "--no-markup", std::string("--icon-name=") + c.icon_name};
    if (c.default_cancel) expected.emplace_back("--default-cancel");
    // The expected list holds one call, so a second start of the program would fail here too.
    EXPECT_EQ(setup.calls(), call_list{expected});
  }
}

TEST(zenity_message, null_texts_are_passed_as_empty) {
  const dialog_setup setup({"zenity"});
  run_probe(message_box_call(std::nullopt, std::nullopt, "ok", "info"), setup.desktop_env());
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(setup.calls(), (call_list{{setup.bin + "/zenity", "--info", "--title=", "--text=",
                                       "--no-markup", "--icon-name=dialog-information"}}));
}

// For "yesno" only status 0 means yes; 1 and 5 both give 0. An "ok" box has a single outcome, so
// it gives 1 for every status listed.
TEST(zenity_message, answer_follows_exit_status) {
  const struct {
    const char* type;
    int status;
    int answer;
  } cases[] = {{"yesno", 0, 1}, {"yesno", 1, 0}, {"yesno", 5, 0},
               {"ok", 0, 1},    {"ok", 1, 1},    {"ok", 5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " status " + std::to_string(c.status));
    const dialog_setup setup({"zenity"});
    script_default_answer(setup.record, c.status);
    const auto result =
        run_probe(message_box_call("T", "M", c.type, "question"), setup.desktop_env());
    EXPECT_EQ(result.out, int_answer(c.answer));
    // A nonzero status is final: the library does not go on to try another program.
    EXPECT_EQ(setup.calls().size(), 1u);
  }
}

struct file_command_case {
  const char* name;
  text default_path;
  bool multiple;
  // Passed separately from the patterns, so a row can give a count that is smaller than the array,
  // zero or negative.
  int count;
  text description;
  // An empty vector stands for a NULL array, while a std::nullopt element is a NULL entry inside
  // the array.
  std::vector<text> patterns;
  std::vector<std::string> expected_options;  // after --file-selection --title=Pick
};

// With count 4 and the patterns "*.png", NULL, "" and "*.jpg", the middle two are dropped and the
// filter reads "Images | *.png *.jpg". Without a description the joined patterns also serve as the
// label. If no pattern is kept, the option is left out.
TEST(zenity_open_file, command_line) {
  const std::string many = "--multiple";
  // Asking for one path a line lets a name that contains "|" come back whole.
  const std::string by_lines = "--separator=\n";
  const std::vector<text> png_jpg{"*.png", "*.jpg"};
  // clang-format off
  const file_command_case cases[] = {
      {"plain", "", false, 0, std::nullopt, {}, {}},
      {"NULL default", std::nullopt, false, 0, std::nullopt, {}, {}},
      {"default path", "/srv/pictures/", false, 0, std::nullopt, {}, {"--filename=/srv/pictures/"}},
      {"multiple, a path a line", "", true, 0, std::nullopt, {}, {many, by_lines}},
      {"patterns with description", "", false, 2, "Images", png_jpg, {"--file-filter=Images | *.png *.jpg"}},
      {"patterns, NULL description", "", false, 2, std::nullopt, png_jpg, {"--file-filter=*.png *.jpg | *.png *.jpg"}},
      {"patterns, empty description", "", false, 1, "", {"*.png"}, {"--file-filter=*.png | *.png"}},
      {"NULL and empty patterns skipped", "", false, 4, "Images", {"*.png", std::nullopt, "", "*.jpg"}, {"--file-filter=Images | *.png *.jpg"}},
      {"only the first count patterns are read", "", false, 1, "Images", png_jpg, {"--file-filter=Images | *.png"}},
      {"count 0 means no filter", "", false, 0, "Images", {"*.png"}, {}},
      {"negative count means no filter", "", false, -1, "Images", {"*.png"}, {}},
      {"NULL pattern array means no filter", "", false, 2, "Images", {}, {}},
      {"everything", "/srv/a.png", true, 2, "Pictures", {"*.png", "*.gif"}, {"--filename=/srv/a.png", many, by_lines, "--file-filter=Pictures | *.png *.gif"}},
  };
  // clang-format on
  for (const file_command_case& c : cases) {
    SCOPED_TRACE(c.name);
    const dialog_setup setup({"zenity"});
    const auto result = run_probe(
        open_file_call("Pick", c.default_path, c.multiple, c.description, c.count, c.patterns),
        setup.desktop_env());
    EXPECT_EQ(result.err, "");
    std::vector<std::string> expected{setup.bin + "/zenity", "--file-selection", "--title=Pick"};
    // The options follow the fixed arguments in the order default path, multiple selection,
    // filter.
    expected.insert(expected.end(), c.expected_options.begin(), c.expected_options.end());
    EXPECT_EQ(setup.calls(), call_list{expected});
  }
}

// The answers name files relative to the probe's working directory, which holds "a", "b" and
// "p|q": a "|" in a chosen name reaches the answer unmarked.
TEST(zenity_open_file, answer_is_the_readable_paths_joined_with_bars) {
  const struct {
    const char* name;
    bool multiple;
    int status;
    const char* out;
    text answer;
  } cases[] = {
      {"single", false, 0, "a\n", "a"},
      {"no final line feed", false, 0, "a", "a"},
      {"only one final line feed is stripped", false, 0, "a\n\n", std::nullopt},
      {"single answer is not split", false, 0, "a\nb\n", std::nullopt},
      {"multiple", true, 0, "a\nb\n", "a|b"},
      {"a bar inside a name", true, 0, "a\np|q\n", "a|p|q"},
      {"the only name holds a bar", false, 0, "p|q\n", "p|q"},
      {"a bar separates nothing", true, 0, "a|b\n", std::nullopt},
      {"missing path left out", true, 0, "a\nmissing\nb\n", "a|b"},
      {"empty pieces left out", true, 0, "a\n\nb\n\n", "a|b"},
      {"only path missing", true, 0, "missing\n", std::nullopt},
      {"cancelled", true, 1, "a\nb\n", std::nullopt},
      {"failed", false, 5, "a\n", std::nullopt},
      {"empty output", false, 0, "", std::nullopt},
      {"only a line feed", true, 0, "\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const dialog_setup setup({"zenity"});
    // These files must exist before the probe runs, since a path is kept only if it can be opened.
    write_file(setup.dir / "a", "A");
    write_file(setup.dir / "b", "B");
    write_file(setup.dir / "p|q", "PQ");
    // The "cancelled" and "failed" rows print valid names along with a nonzero status, which shows
    // that the output is then ignored.
    script_default_answer(setup.record, c.status, c.out);
    const auto result = run_probe(open_file_call("Pick", "", c.multiple, "", 0, {}),
                                  setup.desktop_env(), setup.dir.path());
    EXPECT_EQ(result.out, path_answer(c.answer));
    EXPECT_EQ(result.err, "");
    // Holds for rows without an answer too: a cancelled dialog is not followed by another.
    EXPECT_EQ(setup.calls().size(), 1u);
  }
}

// Root can read every file, so this runs as nobody. The same answer with "b" readable shows
// that only its mode decides.
TEST(zenity_open_file, unreadable_paths_are_left_out) {
  // Switching to another user needs root, so the test is skipped otherwise.
  SKIP_UNLESS_ROOT();
  const struct {
    mode_t mode_of_b;
    bool multiple;
    const char* out;
    text answer;
  } cases[] = {
      {0644, true, "a\nb\n", "a|b"},     {0000, true, "a\nb\n", "a"},
      {0644, false, "b\n", "b"},         {0000, false, "b\n", std::nullopt},
      {0000, true, "b\n", std::nullopt},
  };
  for (const auto& c : cases) {
    // std::to_string prints the mode in decimal, so 0644 appears as 420 in a failure message.
    SCOPED_TRACE("mode " + std::to_string(c.mode_of_b) + " answer " +
                 testing::PrintToString(c.out));
    const dialog_setup setup({"zenity"});
    write_file(setup.dir / "a", "A", 0644);
    write_file(setup.dir / "b", "B", 0644);
    // chmod sets exactly these bits whatever the umask. If it failed, "b" would stay readable and
    // the 0000 rows would mislead, so the test stops here.
    ASSERT_EQ(chmod((setup.dir / "b").c_str(), c.mode_of_b), 0);
    script_default_answer(setup.record, 0, c.out);
    // The library tests a path by opening it, so that attempt has to be made by a user bound by
    // the mode. In the 0000 rows opening "b" fails and the name is dropped, leaving "a" or no
    // answer.
    const auto result = setup.run_probe_as_nobody(open_file_call("Pick", "", c.multiple, "", 0, {}),
                                                  setup.desktop_env(), setup.dir.path());
    EXPECT_EQ(result.out, path_answer(c.answer));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(setup.calls().size(), 1u);
  }
}

}  // namespace
}  // namespace tinyfd_tests
