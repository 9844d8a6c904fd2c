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

// The box type is decided before the icon: "yesno" gives --yesno even with the error icon, while
// for "ok" the icon picks --sorry or --error, and the question, info and empty icons all give
// --msgbox.
TEST(kdialog_message, command_line_for_each_box_type_and_icon) {
  const struct {
    const char* type;
    const char* icon;
    // Ends in "=" because the text is joined to it and must arrive as one argument.
    const char* box_option;
  } cases[] = {
      {"ok", "info", "--msgbox="},    {"ok", "warning", "--sorry="},
      {"ok", "error", "--error="},    {"ok", "question", "--msgbox="},
      {"ok", "", "--msgbox="},        {"yesno", "question", "--yesno="},
      {"yesno", "error", "--yesno="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.icon);
    const dialog_setup setup({"kdialog"});
    const auto result =
        run_probe(message_box_call("Title", "Text", c.type, c.icon), setup.desktop_env());
    EXPECT_EQ(result.err, "");
    // The whole list is compared, so an extra argument or a second start of kdialog fails the case
    // too.
    EXPECT_EQ(setup.calls(), (call_list{{setup.bin + "/kdialog", "--title=Title",
                                         c.box_option + kdialog_literal("Text")}}));
  }
}

// kdialog would take markup in a text as rich text; it must show every byte as it is.
TEST(kdialog_message, texts_are_shown_literally) {
  // The "&amp; & &lt;" row shows that text which already looks like an entity is escaped again.
  // "&" must not be replaced after "<" and ">": "<b>" would first become "&lt;b&gt;" and then
  // "&amp;lt;b&amp;gt;". Blanks and line feeds pass unchanged and rely on the pre-wrap style.
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"x<b>y</b>z.bin NOT FOUND!", "x&lt;b&gt;y&lt;/b&gt;z.bin NOT FOUND!"},
      {"&amp; & &lt;", "&amp;amp; &amp; &amp;lt;"},
      {"  two blanks\nnext line\n   indented", "  two blanks\nnext line\n   indented"},
      {"<html>", "&lt;html&gt;"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const dialog_setup setup({"kdialog"});
    run_probe(message_box_call("T", c.text, "yesno", "error"), setup.desktop_env());
    EXPECT_EQ(setup.calls(), (call_list{{setup.bin + "/kdialog", "--title=T",
                                         "--yesno=" + kdialog_literal(c.escaped)}}));
  }
}

// For "yesno" only status 0 means Yes; 1 and 254 both give 0. An "ok" box answers 1 even when
// kdialog ends with status 1.
TEST(kdialog_message, answer_follows_exit_status) {
  const struct {
    const char* type;
    int status;
    int answer;
  } cases[] = {{"yesno", 0, 1}, {"yesno", 1, 0}, {"yesno", 254, 0}, {"ok", 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " status " + std::to_string(c.status));
    const dialog_setup setup({"kdialog"});
    // Must come before run_probe, since the fake looks up its answer when the library starts it.
    script_default_answer(setup.record, c.status);
    const auto result =
        run_probe(message_box_call("T", "M", c.type, "question"), setup.desktop_env());
    EXPECT_EQ(result.out, int_answer(c.answer));
  }
}

// The start folder and the filter are the words after "--getopenfilename --".
TEST(kdialog_open_file, command_line) {
  const std::vector<std::string> multiple{"--multiple", "--separate-output"};
  const std::vector<text> png_jpg{"*.png", "*.jpg"};
  // clang-format off
  const struct {
    const char* name;
    // NULL and an empty text are separate cases with the same result, the start folder ".".
    text default_path;
    bool multiple;
    // Without a description the filter is the bare pattern list, "*.png *.jpg"; with one, the list
    // goes in parentheses after it.
    text description;
    std::vector<text> patterns;
    std::vector<std::string> before;  // between --title=Pick and --getopenfilename
    // "--" ends the options, so a folder such as "-d/" or a filter such as "-x* *.png" is taken as
    // a plain word. With no patterns the filter word is left out altogether, not passed empty.
    std::vector<std::string> after;   // after --getopenfilename --
  } cases[] = {
      {"plain starts in the current directory", "", false, "", {}, {}, {"."}},
      {"NULL default", std::nullopt, false, "", {}, {}, {"."}},
      {"default path", "/srv/a.png", false, "", {}, {}, {"/srv/a.png"}},
      {"multiple", "", true, "", {}, multiple, {"."}},
      {"patterns with description", "", false, "Images", png_jpg, {}, {".", "Images (*.png *.jpg)"}},
      {"patterns without description", "", false, std::nullopt, png_jpg, {}, {".", "*.png *.jpg"}},
      {"a filter that looks like an option", "", false, std::nullopt, {"-x*", "*.png"}, {}, {".", "-x* *.png"}},
      {"a start folder that looks like an option", "-d/", false, "", {}, {}, {"-d/"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const dialog_setup setup({"kdialog"});
    // Zero when there are no patterns, which goes with the NULL array the probe then passes.
    const int count = static_cast<int>(c.patterns.size());
    const auto result = run_probe(
        open_file_call("Pick", c.default_path, c.multiple, c.description, count, c.patterns),
        setup.desktop_env());
    EXPECT_EQ(result.err, "");
    // Built in the order kdialog must receive it: the title, the options for multiple choice,
    // "--getopenfilename" with "--", then folder and filter. The comparison is sensitive to this
    // order.
    std::vector<std::string> expected{setup.bin + "/kdialog", "--title=Pick"};
    expected.insert(expected.end(), c.before.begin(), c.before.end());
    expected.insert(expected.end(), {"--getopenfilename", "--"});
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(setup.calls(), call_list{expected});
  }
}

// The answers name files relative to the probe's working directory, which holds "a" and "b".
TEST(kdialog_open_file, answer_lines_are_joined_with_bars) {
  const struct {
    const char* name;
    bool multiple;
    int status;
    const char* out;
    text answer;
  } cases[] = {
      {"single", false, 0, "a\n", "a"},
      {"multiple", true, 0, "a\nb\n", "a|b"},
      {"a bar inside a name", true, 0, "p|q\nb\n", "p|q|b"},
      {"missing path left out", true, 0, "a\nmissing\nb\n", "a|b"},
      {"only path missing", true, 0, "missing\n", std::nullopt},
      {"cancelled", true, 1, "", std::nullopt},
      {"empty output", false, 0, "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const dialog_setup setup({"kdialog"});
    // The files have to exist before the probe runs, or their lines would be dropped like
    // "missing", which is deliberately never created.
    write_file(setup.dir / "a", "A");
    write_file(setup.dir / "b", "B");
    write_file(setup.dir / "p|q", "PQ");
    script_default_answer(setup.record, c.status, c.out);
    const auto result = run_probe(open_file_call("Pick", "", c.multiple, "", 0, {}),
                                  setup.desktop_env(), setup.dir.path());
    EXPECT_EQ(result.out, path_answer(c.answer));
    // Holds for the NULL answers as well: after a cancel or empty output the library does not
    // start a dialog again.
    EXPECT_EQ(setup.calls().size(), 1u);
  }
}

}  // namespace
}  // namespace tinyfd_tests
