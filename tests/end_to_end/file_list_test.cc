// Where the file list comes from: the command line, or the open-file dialog when the command
// line gives nothing; a dialog that gives nothing ends the run at once and silently.
#include <gtest/gtest.h>

#include "files.h"
#include "privileges.h"
#include "program_run.h"
#include "raster.h"

namespace end_to_end {
namespace {

using file_list = program_run;

// One way of starting the program without naming a file; `args` follow the program's path.
struct empty_command_line {
  const char* name;
  std::vector<std::string> args;
  bool no_words;  // started without even word 0
};

// Lets GoogleTest name the case in a failure instead of dumping its bytes.
void PrintTo(const empty_command_line& c, std::ostream* out) {
  *out << c.name;
}

class dialog_from_empty_command_line : public program_run,
                                       public testing::WithParamInterface<empty_command_line> {};

TEST_P(dialog_from_empty_command_line, opens_the_dialog_once_and_a_cancel_ends_silently) {
  const empty_command_line& c = GetParam();
  test_support::run_options options;
  // The path goes in even for the `no_words` case, because `run` takes the file to execute from
  // argv[0].
  options.argv.push_back(program);
  options.argv.insert(options.argv.end(), c.args.begin(), c.args.end());
  options.no_words = c.no_words;
  const auto result = run_with(options);  // the fake's default answer: exit 1, cancelled
  EXPECT_EQ(result.out, "");
  const auto calls = dialog_calls();
  ASSERT_EQ(calls.size(), 1u) << "no box follows the cancelled dialog";
  // Compares the whole argument vector, order included. The line feed given as separator is why
  // the scripted answers below hold one path per line.
  EXPECT_EQ(calls[0], (std::vector<std::string>{
                          bin / "zenity", "--file-selection",
                          "--title=TAVROK SHRINKER - Select Image", "--multiple", "--separator=\n",
                          "--file-filter=Image Files | *.bin *.BIN *.img *.IMG"}));
}

// An empty argument counts as no file, just like no arguments, and an argument vector without word
// 0 must not upset that.
INSTANTIATE_TEST_SUITE_P(cases, dialog_from_empty_command_line,
                         testing::Values(empty_command_line{"no_arguments", {}, false},
                                         empty_command_line{"one_empty_argument", {""}, false},
                                         empty_command_line{"no_words_at_all", {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(file_list, a_single_blank_argument_is_a_path_and_opens_no_dialog) {
  const auto result = run_program({" "});
  EXPECT_EQ(result.out, "\n");
  // The completion text starts with two spaces: the path itself, then the one before "SHRUNKEN".
  EXPECT_EQ(boxes(), (std::vector<box>{not_found_box(" "), completion_box("  SHRUNKEN")}));
}

TEST_F(file_list, every_file_chosen_in_the_dialog_is_converted) {
  const std::string first = in_work("first.bin");
  const std::string second = in_work("second.img");
  write_file(first, patterned_bytes(19200));
  // Shorter than the raster on purpose. Row 0 reads input bytes 0 to 158, giving 80 bytes of 37;
  // row 1 starts at byte 320, past the end, so the other 4,720 bytes are 0.
  write_file(second, std::string(300, '\xff'));
  answer(1, 0, first + "\n" + second + "\n");

  const auto result = run_program({});

  // The chosen paths are absolute, so the output names are printed with their directory too.
  EXPECT_EQ(result.out,
            conversion_lines(in_work("firsts2.BIN")) + conversion_lines(in_work("seconds2.BIN")));
  const auto shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, "--file-selection");
  // With more than one path the box shows a count in place of the name.
  EXPECT_EQ(shown[1], completion_box(" 2 SHRUNK"));
  EXPECT_EQ(read_file(in_work("firsts2.BIN")), expected_160x120(patterned_bytes(19200)));
  EXPECT_EQ(read_file(in_work("seconds2.BIN")), expected_160x120(std::string(300, '\xff')));
}

// The dialog hands the chosen name on whole; the walk then cuts it at its "|" like any list.
TEST_F(file_list, a_bar_in_a_chosen_file_name_splits_it_in_the_walk) {
  const std::string chosen = in_work("p|q.bin");
  write_file(chosen, patterned_bytes(19200));
  answer(1, 0, chosen + "\n");

  const auto result = run_program({});

  // One blank line for each missing path.
  EXPECT_EQ(result.out, "\n\n");
  const auto shown = boxes();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].kind, "--file-selection");
  // Only the first piece keeps the directory; "q.bin" is left as a relative name. The closing
  // count is 2 although neither piece was converted.
  EXPECT_EQ(std::vector<box>(shown.begin() + 1, shown.end()),
            (std::vector<box>{not_found_box(in_work("p")), not_found_box("q.bin"),
                              completion_box(" 2 SHRUNK")}));
}

TEST_F(file_list, a_chosen_file_that_cannot_be_read_is_left_out) {
  SKIP_UNLESS_ROOT();
  use_private_copies();
  const std::string locked = in_work("locked.bin");
  const std::string readable = in_work("open.bin");
  // Mode 0000 would not stop root from reading, so the run below is made as nobody, and the
  // assertions first prove that the two files differ for that user.
  write_file(locked, patterned_bytes(19200), 0000);
  write_nobody_file(readable, patterned_bytes(19200));
  ASSERT_FALSE(nobody_can_read(locked));
  ASSERT_TRUE(nobody_can_read(readable));
  answer(1, 0, locked + "\n" + readable + "\n");

  const auto result = run_program_as_nobody({});

  // The locked file leaves no blank line and no box: it is dropped before the walk, not reported
  // by it.
  EXPECT_EQ(result.out, conversion_lines(in_work("opens2.BIN")));
  const auto shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  // The single-path wording shows that the list was counted after the locked file was dropped.
  EXPECT_EQ(shown[1], completion_box(readable + " SHRUNKEN")) << "a list of one path";
  EXPECT_FALSE(file_exists(in_work("lockeds2.BIN")));
  EXPECT_EQ(read_file(in_work("opens2.BIN")), expected_160x120(patterned_bytes(19200)));
}

TEST_F(file_list, a_dialog_whose_only_choice_cannot_be_read_ends_silently) {
  SKIP_UNLESS_ROOT();
  use_private_copies();
  const std::string locked = in_work("locked.bin");
  write_file(locked, patterned_bytes(19200), 0000);
  ASSERT_FALSE(nobody_can_read(locked));
  answer(1, 0, locked + "\n");

  const auto result = run_program_as_nobody({});

  EXPECT_EQ(result.out, "");
  // The one call is the file dialog itself, so neither an error box nor a completion box followed.
  EXPECT_EQ(dialog_calls().size(), 1u);
  EXPECT_FALSE(file_exists(in_work("lockeds2.BIN")));
}

}  // namespace
}  // namespace end_to_end
