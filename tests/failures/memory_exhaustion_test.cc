// Memory that runs out: the "Critical Error #" box of the store that could not grow, no box
// when the box itself or the error box finds no memory, and the end with status 0. Each case
// runs in a death-test child in which allocations fail on purpose and are reported as the
// programs report them; the dialog stand-in only echoes there, so that its own bookkeeping
// asks for no memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "allocation_faults.h"
#include "batch.h"
#include "binary_files.h"
#include "command_line.h"
#include "failures.h"
#include "file_layer_helpers.h"
#include "files.h"
#include "out_of_memory.h"
#include "recording_dialogs.h"
#include "temp_directory.h"

namespace {

using testing::ExitedWithCode;

/// What the child writes to standard error when it shows only the critical box of `store`.
testing::Matcher<const std::string&> only_critical_box(int store) {
  return testing::Eq("box: Critical Error #" + std::to_string(store) +
                     " | Out of memory | ok | error\n");
}

// A program name of 100 bytes makes the error box's title ask for more than 64 bytes.
TEST(out_of_memory, for_the_error_box_ends_with_status_0_and_shows_no_box) {
  const std::string word0 = "/opt/" + std::string(100, 'p');
  EXPECT_EXIT(
      {
        const char* words[] = {word0.c_str()};
        take_command_line(1, words);
        report_failed_allocations();
        recording::echo_only(true);
        raise_error(64);
        allocation_faults::fail_from(64);
        check_step(101);
        std::_Exit(1);
      },
      ExitedWithCode(0), testing::Eq(""));
}

TEST(out_of_memory, for_a_transfer_buffer_shows_critical_error_11_and_creates_no_file) {
  test_support::temp_directory dir;
  EXPECT_EXIT(
      {
        report_failed_allocations();
        recording::echo_only(true);
        open_binary(dir / "open.bin", 2);
        write_bytes(2, "kept");
        allocation_faults::fail_from(transfer_buffer_size);
        open_binary(dir / "new.bin", 1);
        std::_Exit(1);
      },
      ExitedWithCode(0), only_critical_box(11));
  EXPECT_FALSE(test_support::file_exists(dir / "new.bin"));
  EXPECT_EQ(test_support::read_file(dir / "open.bin"), "kept") << "open files are closed";
}

// The path of over 100 bytes asks for more than 64 bytes when it is copied for the system.
TEST(out_of_memory, for_the_file_system_path_shows_critical_error_10_and_creates_no_file) {
  test_support::temp_directory dir;
  const std::string path = dir / (std::string(100, 'n') + ".bin");
  EXPECT_EXIT(
      {
        report_failed_allocations();
        recording::echo_only(true);
        allocation_faults::fail_from(64);
        open_binary(path, 1);
        std::_Exit(1);
      },
      ExitedWithCode(0), only_critical_box(10));
  EXPECT_FALSE(test_support::file_exists(path));
}

TEST(out_of_memory, for_the_critical_box_itself_ends_with_status_0_and_shows_no_box) {
  test_support::temp_directory dir;
  EXPECT_EXIT(
      {
        const char* words[] = {"shrink"};
        take_command_line(1, words);
        report_failed_allocations();
        recording::echo_only(true);
        open_binary(dir / "open.bin", 2);
        write_bytes(2, "kept");
        raise_error(64);
        allocation_faults::fail_all();
        check_step(101);
        std::_Exit(1);
      },
      ExitedWithCode(0), testing::Not(testing::HasSubstr("box:")));
  EXPECT_EQ(test_support::read_file(dir / "open.bin"), "kept") << "open files are closed";
}

TEST(out_of_memory, at_start_up_leaves_7_pending_and_shows_no_box) {
  test_support::temp_directory dir;
  EXPECT_EXIT(
      {
        if (chdir(dir.path().c_str()) != 0) std::_Exit(99);
        report_failed_allocations();
        recording::echo_only(true);
        allocation_faults::fail_all();
        start_up();
        allocation_faults::allow_all();
        std::fprintf(stderr, "start directory: [%s]\n", start_directory().c_str());
        std::_Exit(pending_error());
      },
      ExitedWithCode(7), testing::Eq("start directory: []\n"));
}

}  // namespace
