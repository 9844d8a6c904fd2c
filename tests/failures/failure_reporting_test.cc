// The error box that check_step shows for a raised error, and what Yes and No do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "binary_files.h"
#include "command_line.h"
#include "failures.h"
#include "file_layer_helpers.h"
#include "files.h"
#include "recording_dialogs.h"
#include "temp_directory.h"

namespace {

// Raises errors with raise_error, hands a step number to check_step and reads the resulting box
// back from the recording dialogs. The pending error, the command line words and the recorded
// boxes outlive a single test, so the fixture sets them up before each test and clears the error
// after it. start_as replaces the command line, whose word 0 supplies the program name in the
// title. The case of answer 0 ends the process, so it runs in a child and is judged by exit
// status, standard error and the file left behind.
void start_as(const std::vector<const char*>& words) {
  take_command_line(static_cast<int>(words.size()), words.data());
}

class error_box : public testing::Test {
 protected:
  void SetUp() override {
    recording::reset();
    // An error left over from an earlier test would win over the one raised here, since the first
    // pending error is kept.
    ASSERT_EQ(pending_error(), 0);
    start_as({"/usr/local/bin/shrink", "in.bin"});
  }
  // Also runs when an ASSERT leaves a test early. A pending error is reported once more and
  // answered Yes, and that box is dropped from the records.
  void TearDown() override { take_pending_error(); }
};

TEST_F(error_box, names_the_error_the_step_and_the_program_and_asks_to_continue) {
  const struct {
    int error;
    int step;
    const char* title;
    const char* text;
  } cases[] = {
      {64, 101, "Unhandled Error #64 - shrink",
       "Line: 101 (in main module)\nBad file name\nContinue?"},
      {52, 114, "Unhandled Error #52 - shrink",
       "Line: 114 (in main module)\nBad file name or number\nContinue?"},
      {76, 6, "Unhandled Error #76 - shrink",
       "Line: 6 (in main module)\nPath not found\nContinue?"},
      {51, 3, "Unhandled Error #51 - shrink",
       "Line: 3 (in main module)\nInternal error\nContinue?"},
      {7, 3, "Unhandled Error #7 - shrink", "Line: 3 (in main module)\nOut of memory\nContinue?"},
      {70, 121, "Unhandled Error #70 - shrink",
       "Line: 121 (in main module)\nPermission denied\nContinue?"},
  };
  for (const auto& c : cases) {
    // Drops the box of the previous case, so that the count of 1 and index 0 below refer to this
    // case alone.
    recording::reset();
    raise_error(c.error);
    check_step(c.step);
    // ASSERT rather than EXPECT, because the next line indexes the first box and must not run when
    // there is none.
    ASSERT_EQ(recording::calls().size(), 1u) << c.title;
    const recorded_dialog& box = recording::calls()[0];
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.dialog_type, "yesno");
    EXPECT_EQ(box.icon, "error");
    EXPECT_EQ(box.default_button, 1);
  }
}

// Slash and backslash both separate, and the last of either kind decides:
// "C:\tools/bin\shrink.exe" is cut at its second backslash and keeps its extension. "./bin/" ends
// in a separator, so nothing follows it and the title stops after the dash and blank.
TEST_F(error_box, title_names_the_program_by_word_0_after_its_last_separator) {
  const struct {
    std::optional<const char*> word0;  // absent: no word at all
    const char* title;
  } cases[] = {
      {"/usr/local/bin/shrink", "Unhandled Error #64 - shrink"},
      {"shrink", "Unhandled Error #64 - shrink"},
      {"dir\\shrink", "Unhandled Error #64 - shrink"},
      {"C:\\tools/bin\\shrink.exe", "Unhandled Error #64 - shrink.exe"},
      {"a\\b/shrink", "Unhandled Error #64 - shrink"},
      {"./bin/", "Unhandled Error #64 - "},
      {"", "Unhandled Error #64 - "},
      {std::nullopt, "Unhandled Error #64 - "},
  };
  for (const auto& c : cases) {
    if (c.word0) {
      start_as({*c.word0});
    } else {
      start_as({});
    }
    recording::reset();
    raise_error(64);
    check_step(101);
    ASSERT_EQ(recording::calls().size(), 1u);
    EXPECT_EQ(recording::calls()[0].title, c.title) << c.word0.value_or("(no word)");
  }
}

TEST_F(error_box, only_the_first_of_two_errors_is_reported) {
  raise_error(64);
  raise_error(70);
  // Read before check_step, because answering the box clears the pending error.
  EXPECT_EQ(pending_error(), 64);
  check_step(101);
  ASSERT_EQ(recording::calls().size(), 1u);
  EXPECT_EQ(recording::calls()[0].title, "Unhandled Error #64 - shrink");
}

TEST_F(error_box, yes_clears_the_error_so_the_next_check_shows_nothing) {
  // The three checks in this test show 0, 1 and 0 boxes, so the total of 1 further down also
  // proves that the last one was silent.
  check_step(4);
  EXPECT_TRUE(recording::calls().empty()) << "nothing pending, nothing shown";
  recording::queue_message_answers({1});
  raise_error(52);
  check_step(114);
  EXPECT_EQ(pending_error(), 0);
  check_step(116);
  EXPECT_EQ(recording::calls().size(), 1u);
  raise_error(70);
  EXPECT_EQ(pending_error(), 70) << "a new error is taken after the report";
}

// No and a box closed without an answer are both answer 0. The child's output file still
// holds the written bytes in its transfer buffer when the box is answered, so they reach the
// file only through the end of the run.
TEST_F(error_box, no_or_a_closed_box_ends_with_status_0_after_writing_out_open_files) {
  // Made in the parent, so the directory is still there when the file is read after the child has
  // ended.
  test_support::temp_directory dir;
  const std::string output = dir / "out.bin";
  // The child's records are lost with it, so its box is echoed to standard error and matched
  // there, with line breaks inside the text written as backslash and n. If check_step returned,
  // the child would end with status 1 and fail the status check.
  EXPECT_EXIT(
      {
        start_as({"shrink"});
        recording::echo_to_stderr(true);
        recording::queue_message_answers({0});
        open_binary(output, 2);
        for (const char byte : std::string("written")) write_byte(2, byte);
        raise_error(70);
        check_step(116);
        std::fputs("the run went on\n", stderr);
        std::_Exit(1);
      },
      testing::ExitedWithCode(0),
      testing::HasSubstr("box: Unhandled Error #70 - shrink | "
                         "Line: 116 (in main module)\\nPermission denied\\nContinue?\n"));
  EXPECT_EQ(test_support::read_file(output), "written");
}

// Passes each number straight to error_text without raising it, so no fixture is needed. 55 is not
// among the box cases above.
TEST(error_text, gives_the_text_of_every_error_the_tool_raises) {
  const struct {
    int error;
    const char* text;
  } cases[] = {
      {7, "Out of memory"},      {51, "Internal error"}, {52, "Bad file name or number"},
      {55, "File already open"}, {64, "Bad file name"},  {70, "Permission denied"},
      {76, "Path not found"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text(c.error), c.text) << c.error;
}

}  // namespace
