// The command lines given to kdialog and the reading of its answers, through the probe and the
// fake kdialog.
#include <gtest/gtest.h>

#include "dialog_probe.h"
#include "fake_dialog_script.h"
#include "files.h"

namespace tinyfd_tests {
namespace {

using test_support::script_default_answer;
using test_support::write_file;

// The icon picks the option only for "ok" boxes: "warning" gives --sorry and "error" gives
// --error, while "question" and an empty icon fall back to --msgbox. A "yesno" box uses --yesno
// even with the "error" icon.
TEST(kdialog_message, command_line_for_each_box_type_and_icon) {
  const struct {
    const char* type;
    const char* icon;
    const char* box_option;
  } cases[] = {
      {"ok", "info", "--msgbox=Text"},    {"ok", "warning", "--sorry=Text"},
      {"ok", "error", "--error=Text"},    {"ok", "question", "--msgbox=Text"},
      {"ok", "", "--msgbox=Text"},        {"yesno", "question", "--yesno=Text"},
      {"yesno", "error", "--yesno=Text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.icon);
    // A fresh setup for each case keeps the recorded calls of earlier cases out of the count
    // below.
    const dialog_setup setup({"kdialog"});
    const auto result =
        run_probe(message_box_call("Title", "Text", c.type, c.icon), setup.desktop_env());
    // The probe prints its usage text to standard error when it rejects its arguments, so this
    // also catches a malformed call.
    EXPECT_EQ(result.err, "");
    const auto calls = setup.calls();
    // This has to stop the test on failure, since calls[0] below would be out of range if no
    // dialog had been started.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0],
              (std::vector<std::string>{setup.bin + "/kdialog", "--title=Title", c.box_option}));
  }
}

// For "yesno" only status 0 means Yes; 1 and 254 both give 0. An "ok" box has nothing to refuse,
// so status 1 still answers 1.
TEST(kdialog_message, answer_follows_exit_status) {
  const struct {
    const char* type;
    int status;
    int answer;
  } cases[] = {{"yesno", 0, 1}, {"yesno", 1, 0}, {"yesno", 254, 0}, {"ok", 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " status " + std::to_string(c.status));
    const dialog_setup setup({"kdialog"});
    // The answer has to be in place before the probe runs, because the fake program is started
    // during that run.
    script_default_answer(setup.record, c.status);
    const auto result =
        run_probe(message_box_call("T", "M", c.type, "question"), setup.desktop_env());
    EXPECT_EQ(result.out, int_answer(c.answer));
  }
}

// Patterns are joined with spaces into one argument, and a bar and the description follow only
// when there is a description: "*.png *.jpg|Images" against "*.png *.jpg". When the joined filter
// would begin with "-", as with "-x*", the whole filter is dropped, including the harmless
// "*.png".
TEST(kdialog_open_file, command_line) {
  const struct {
    const char* name;
    text default_path;
    bool multiple;
    text description;
    std::vector<text> patterns;
    std::vector<std::string> expected_options;  // after --title=Pick
  } cases[] = {
      {"plain starts in the current directory", "", false, "", {}, {"--getopenfilename=."}},
      {"NULL default", std::nullopt, false, "", {}, {"--getopenfilename=."}},
      {"default path", "/srv/a.png", false, "", {}, {"--getopenfilename=/srv/a.png"}},
      {"multiple", "", true, "", {}, {"--multiple", "--separate-output", "--getopenfilename=."}},
      {"patterns with description",
       "",
       false,
       "Images",
       {"*.png", "*.jpg"},
       {"--getopenfilename=.", "*.png *.jpg|Images"}},
      {"patterns without description",
       "",
       false,
       std::nullopt,
       {"*.png", "*.jpg"},
       {"--getopenfilename=.", "*.png *.jpg"}},
      {"filter that would look like an option is left out",
       "",
       false,
       "Odd",
       {"-x*", "*.png"},
       {"--getopenfilename=."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const dialog_setup setup({"kdialog"});
    // With no patterns the count is 0 and the probe passes a NULL array.
    const int count = static_cast<int>(c.patterns.size());
    const auto result = run_probe(
        open_file_call("Pick", c.default_path, c.multiple, c.description, count, c.patterns),
        setup.desktop_env());
    EXPECT_EQ(result.err, "");
    std::vector<std::string> expected{setup.bin + "/kdialog", "--title=Pick"};
    expected.insert(expected.end(), c.expected_options.begin(), c.expected_options.end());
    const auto calls = setup.calls();
    ASSERT_EQ(calls.size(), 1u);
    // Whole vectors are compared, so an extra, missing or reordered argument fails the case.
    EXPECT_EQ(calls[0], expected);
  }
}

// The answers name files relative to the probe's working directory, which holds "a" and "b".
TEST(kdialog_open_file, answer_lines_are_joined_with_bars) {
  // Each output line is one path, and the final line feed adds no empty one: "a\nmissing\nb\n"
  // becomes "a|b". Status 0 with nothing left to return gives NULL, just like a cancelled dialog.
  const struct {
    const char* name;
    bool multiple;
    int status;
    const char* out;
    text answer;
  } cases[] = {
      {"single", false, 0, "a\n", "a"},
      {"multiple", true, 0, "a\nb\n", "a|b"},
      {"missing path left out", true, 0, "a\nmissing\nb\n", "a|b"},
      {"only path missing", true, 0, "missing\n", std::nullopt},
      {"cancelled", true, 1, "", std::nullopt},
      {"empty output", false, 0, "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const dialog_setup setup({"kdialog"});
    // Only paths that can be opened for reading are returned, so "a" and "b" must exist, while
    // "missing" is deliberately never created.
    write_file(setup.dir / "a", "A");
    write_file(setup.dir / "b", "B");
    script_default_answer(setup.record, c.status, c.out);
    const auto result = run_probe(open_file_call("Pick", "", c.multiple, "", 0, {}),
                                  setup.desktop_env(), setup.dir.path());
    EXPECT_EQ(result.out, path_answer(c.answer));
    // A cancelled or empty answer is final: the library must not open a second dialog after it.
    EXPECT_EQ(setup.calls().size(), 1u);
  }
}

}  // namespace
}  // namespace tinyfd_tests
