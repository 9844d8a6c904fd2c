// Start directories the programs cannot return to: one removed before the start, and one whose
// path holds a "\". Both are reported in the error box; Yes goes on beside the executable.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "files.h"
#include "program_run.h"
#include "raster.h"

namespace end_to_end {
namespace {

using start_up = program_run;

/// Options that start `argv` in `directory`, which is removed just before the start.
test_support::run_options started_in_removed(const std::string& directory,
                                             const std::vector<std::string>& argv) {
  test_support::run_options options;
  options.argv = argv;
  options.cwd = directory;
  options.remove_cwd_before_exec = true;
  return options;
}

TEST_F(start_up, a_removed_start_directory_gives_51_then_76_and_yes_goes_on_beside_the_program) {
  use_private_copies();
  write_file(exe / "rel.bin", patterned_bytes(19200));
  const std::string gone = in_work("gone");
  ASSERT_EQ(mkdir(gone.c_str(), 0777), 0);
  answer(1, 0);  // Yes
  answer(2, 0);  // Yes

  const auto result = run_with(started_in_removed(gone, {program, "rel.bin"}));

  ASSERT_FALSE(file_exists(gone));
  EXPECT_EQ(result.out, conversion_lines("rels2.BIN"));
  EXPECT_EQ(boxes(), (std::vector<box>{error_box(51, "Internal error", 3),
                                       error_box(76, "Path not found", 6),
                                       completion_box("rel.bin SHRUNKEN")}));
  EXPECT_EQ(read_file(exe / "rels2.BIN"), expected_160x120(patterned_bytes(19200)));
}

TEST_F(start_up, no_to_a_removed_start_directory_ends_the_run_at_once) {
  use_private_copies();
  write_file(exe / "rel.bin", patterned_bytes(19200));
  const std::string gone = in_work("gone");
  ASSERT_EQ(mkdir(gone.c_str(), 0777), 0);

  const auto result = run_with(started_in_removed(gone, {program, "rel.bin"}));

  EXPECT_EQ(result.out, "");
  EXPECT_EQ(boxes(), std::vector<box>{error_box(51, "Internal error", 3)});
  EXPECT_FALSE(file_exists(exe / "rels2.BIN"));
}

class start_directory_with_backslash : public program_run,
                                       public testing::WithParamInterface<program_case> {};

TEST_P(start_directory_with_backslash, gives_76_at_step_6_only) {
  const program_case& c = GetParam();
  program = c.program;
  const std::string start = in_work("a\\b");
  ASSERT_EQ(mkdir(start.c_str(), 0777), 0);
  write_file(start + "/x.bin", patterned_bytes(100));
  test_support::run_options options;
  options.argv = {program, "x.bin"};
  options.cwd = start;

  const auto result = run_with(options);  // the fake's default answer: No

  EXPECT_EQ(result.out, "");
  EXPECT_EQ(boxes(), std::vector<box>{error_box(76, "Path not found", 6, c.program_name)});
  EXPECT_FALSE(file_exists(start + "/x.bins2.BIN"));
}

INSTANTIATE_TEST_SUITE_P(programs, start_directory_with_backslash, testing::ValuesIn(both_programs),
                         program_case_name);

}  // namespace
}  // namespace end_to_end
