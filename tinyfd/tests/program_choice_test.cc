// Which dialog program the library picks from the environment, and the fixed answers it gives
// when it can show neither a graphical dialog nor a terminal prompt.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>

#include "dialog_probe.h"
#include "fake_dialog_script.h"
#include "files.h"

namespace tinyfd_tests {
namespace {

using test_support::script_default_answer;

struct choice_case {
  const char* name;
  std::vector<std::string> programs;        // fake dialog programs in bin/
  std::vector<std::string> not_executable;  // plain files in bin/ without execute permission
  std::vector<std::string> directories;     // directories in bin/
  std::vector<std::string> env;             // "{bin}" stands for bin/
  const char* chosen;                       // empty: none is started
};

std::string with_bin(std::string entry, const std::string& bin) {
  const size_t at = entry.find("{bin}");
  if (at != std::string::npos) entry.replace(at, 5, bin);
  return entry;
}

// A yes/no box that the fakes answer with Yes: 1 shows that a program ran, and 0 that none
// could be shown (nothing runs a terminal here).
TEST(dialog_program_choice, follows_display_session_and_path) {
  const std::vector<std::string> display{"PATH={bin}", "DISPLAY=:99"};
  const std::vector<std::string> kde{"PATH={bin}", "DISPLAY=:99", "KDE_FULL_SESSION=true"};
  const std::vector<std::string> all{"zenity", "qarma", "matedialog", "kdialog"};
  // clang-format off
  const choice_case cases[] = {
      {"zenity first", all, {}, {}, display, "zenity"},
      {"qarma without zenity", {"qarma", "matedialog", "kdialog"}, {}, {}, display, "qarma"},
      {"matedialog without qarma", {"matedialog", "kdialog"}, {}, {}, display, "matedialog"},
      {"kdialog when nothing like zenity", {"kdialog"}, {}, {}, display, "kdialog"},
      {"kdialog first in a KDE session", {"zenity", "kdialog"}, {}, {}, kde, "kdialog"},
      {"KDE session without kdialog", {"zenity"}, {}, {}, kde, "zenity"},
      {"KDE_FULL_SESSION must be true", {"zenity", "kdialog"}, {}, {}, {"PATH={bin}", "DISPLAY=:99", "KDE_FULL_SESSION=yes"}, "zenity"},
      {"Wayland display alone", {"zenity"}, {}, {}, {"PATH={bin}", "WAYLAND_DISPLAY=wayland-0"}, "zenity"},
      {"empty displays are none", {"zenity"}, {}, {}, {"PATH={bin}", "DISPLAY=", "WAYLAND_DISPLAY="}, ""},
      {"no display", {"zenity", "kdialog"}, {}, {}, {"PATH={bin}"}, ""},
      {"display without any program", {}, {}, {}, display, ""},
      {"zenity without execute permission skipped", {"qarma"}, {"zenity"}, {}, display, "qarma"},
      {"directory called zenity skipped", {"qarma"}, {}, {"zenity"}, display, "qarma"},
      {"later PATH entries searched", {"zenity"}, {}, {}, {"PATH=/nonexistent::{bin}", "DISPLAY=:99"}, "zenity"},
  };
  // clang-format on
  for (const choice_case& c : cases) {
    SCOPED_TRACE(c.name);
    const dialog_setup setup(c.programs);
    for (const std::string& name : c.not_executable) {
      test_support::write_file(setup.bin + "/" + name, "#!/bin/sh\nexit 0\n", 0644);
    }
    for (const std::string& name : c.directories) {
      ASSERT_EQ(mkdir((setup.bin + "/" + name).c_str(), 0755), 0);
    }
    std::vector<std::string> env{"HOME=/tmp", "FAKE_DIALOG_DIR=" + setup.record};
    std::transform(c.env.begin(), c.env.end(), std::back_inserter(env),
                   [&](const std::string& entry) { return with_bin(entry, setup.bin); });
    script_default_answer(setup.record, 0);

    const auto result = run_probe(message_box_call("T", "M", "yesno", "question"), env);
    const std::string chosen = c.chosen;
    EXPECT_EQ(result.out, int_answer(chosen.empty() ? 0 : 1));
    EXPECT_EQ(result.err, "");
    const auto calls = setup.calls();
    if (chosen.empty()) {
      EXPECT_TRUE(calls.empty());
    } else {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].at(0), setup.bin + "/" + chosen);
    }
  }
}

// Without display and terminal (the probe runs in a session of its own): fixed answers, no
// program started, and the standard input, which says "y", is not read.
TEST(fixed_answers, come_back_without_display_or_terminal) {
  const struct {
    const char* name;
    std::vector<std::string> call;
    std::string answer;
  } cases[] = {
      {"ok", message_box_call("T", "M", "ok", "info"), int_answer(1)},
      {"yesno", message_box_call("T", "M", "yesno", "question"), int_answer(0)},
      {"open file", open_file_call("T", "", true, "", 0, {}), path_answer(std::nullopt)},
  };
  for (const auto& c : cases) {
    for (const bool display : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (display ? " with display" : " without display"));
      // With a display there is no program on PATH; without one, a zenity that must not run.
      const dialog_setup setup(display ? std::vector<std::string>{}
                                       : std::vector<std::string>{"zenity"});
      const std::string offered = setup.dir / "offered";
      test_support::write_file(offered, "picture");
      script_default_answer(setup.record, 0, offered + "\n");
      test_support::run_options options;
      options.argv = {probe_path()};
      options.argv.insert(options.argv.end(), c.call.begin(), c.call.end());
      options.env = display ? setup.desktop_env() : setup.session_env();
      options.stdin_text = "y\n" + offered + "\n";
      const auto result = test_support::run(options);
      EXPECT_EQ(result.exit_status, 0);
      EXPECT_EQ(result.out, c.answer);
      EXPECT_EQ(result.err, "");
      EXPECT_TRUE(setup.calls().empty());
    }
  }
}

TEST(fixed_answers, when_the_program_cannot_be_started) {
  // An executable file that is no program at all: the start fails.
  const struct {
    std::vector<std::string> call;
    std::string answer;
  } cases[] = {
      {message_box_call("T", "M", "ok", "info"), int_answer(1)},
      {message_box_call("T", "M", "yesno", "question"), int_answer(0)},
      {open_file_call("T", "", false, "", 0, {}), path_answer(std::nullopt)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call.at(0));
    const dialog_setup setup({});
    test_support::write_file(setup.bin + "/zenity", "not a program", 0755);
    const auto result = run_probe(c.call, setup.desktop_env());
    EXPECT_EQ(result.out, c.answer);
    EXPECT_EQ(result.err, "");
  }
}

}  // namespace
}  // namespace tinyfd_tests
