// Real faults of a whole conversion, run as the user nobody so that permission bits count:
// a file that cannot be opened, a read the system fails, output bytes it refuses. No ends the
// run at once; Yes goes on with the next step.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "files.h"
#include "privileges.h"
#include "program_run.h"
#include "raster.h"

namespace end_to_end {
namespace {

/// Runs a private copy of the program, which nobody may run wherever the build lies.
class fault_run : public program_run {
 protected:
  void SetUp() override {
    SKIP_UNLESS_ROOT();
    use_private_copies();
  }
};

// The faults, each made in the work directory by a function that also asserts that the
// fault is really there for nobody.

void make_read_only_input(const std::string& work) {
  write_nobody_file(work + "/first.bin", patterned_bytes(19200), 0444);
  ASSERT_TRUE(nobody_can_read(work + "/first.bin"));
  ASSERT_FALSE(nobody_can_write(work + "/first.bin"));
}

void make_output_a_directory(const std::string& work) {
  write_nobody_file(work + "/first.bin", patterned_bytes(19200));
  ASSERT_EQ(mkdir((work + "/firsts2.BIN").c_str(), 0777), 0);
}

void make_output_directory_unwritable(const std::string& work) {
  ASSERT_EQ(mkdir((work + "/locked").c_str(), 0777), 0);
  write_nobody_file(work + "/locked/first.bin", patterned_bytes(19200));
  ASSERT_EQ(chmod((work + "/locked").c_str(), 0555), 0);
  ASSERT_FALSE(nobody_can_write(work + "/locked"));
}

// /proc/self/mem of the program itself: a regular file of size 0 whose reads at offset 0
// fail with an input/output error.
void make_input_unreadable_memory(const std::string& work) {
  ASSERT_EQ(symlink("/proc/self/mem", (work + "/first.bin").c_str()), 0);
  ASSERT_TRUE(std::filesystem::is_regular_file(work + "/first.bin"));
}

// /dev/full takes the open but refuses every byte written to it.
void make_output_refuse_bytes(const std::string& work) {
  write_nobody_file(work + "/first.bin", patterned_bytes(19200));
  ASSERT_EQ(symlink("/dev/full", (work + "/firsts2.BIN").c_str()), 0);
}

struct fault_case {
  const char* name;
  void (*make)(const std::string& work);
  std::string input;   // the path of the faulty conversion's input
  std::string output;  // its output name
  box first_box;
  bool started;  // whether the conversion printed its first five lines before the box
  void (*check_output)(const std::string& work);  // what the output holds after No
};

void PrintTo(const fault_case& c, std::ostream* out) {
  *out << c.name;
}

const fault_case fault_cases[] = {
    {"read_only_input", make_read_only_input, "first.bin", "firsts2.BIN",
     error_box(64, "Bad file name", 101), false,
     [](const std::string& work) {
       EXPECT_FALSE(file_exists(work + "/firsts2.BIN"));
       EXPECT_EQ(read_file(work + "/first.bin"), patterned_bytes(19200));
     }},
    {"output_is_a_directory", make_output_a_directory, "first.bin", "firsts2.BIN",
     error_box(64, "Bad file name", 102), false,
     [](const std::string& work) {
       EXPECT_TRUE(std::filesystem::is_directory(work + "/firsts2.BIN"));
       EXPECT_TRUE(std::filesystem::is_empty(work + "/firsts2.BIN"));
     }},
    {"output_in_an_unwritable_directory", make_output_directory_unwritable, "locked/first.bin",
     "locked/firsts2.BIN", error_box(64, "Bad file name", 102), false,
     [](const std::string& work) { EXPECT_FALSE(file_exists(work + "/locked/firsts2.BIN")); }},
    {"input_read_fails", make_input_unreadable_memory, "first.bin", "firsts2.BIN",
     error_box(70, "Permission denied", 114), true,
     [](const std::string& work) { EXPECT_EQ(read_file(work + "/firsts2.BIN"), ""); }},
    {"output_bytes_refused", make_output_refuse_bytes, "first.bin", "firsts2.BIN",
     error_box(70, "Permission denied", 121), true, nullptr},
};

class conversion_fault : public fault_run, public testing::WithParamInterface<fault_case> {};

TEST_P(conversion_fault, no_in_its_box_ends_the_run_keeping_what_was_written) {
  const fault_case& c = GetParam();
  c.make(work.path());
  if (HasFatalFailure()) return;
  write_nobody_file(in_work("second.bin"), patterned_bytes(19200));

  const auto result = run_program_as_nobody({c.input, "second.bin"});

  EXPECT_EQ(result.out, c.started ? conversion_start_lines(c.output) : "");
  EXPECT_EQ(boxes(), std::vector<box>{c.first_box});
  EXPECT_FALSE(file_exists(in_work("seconds2.BIN"))) << "no later file is converted";
  if (c.check_output != nullptr) c.check_output(work.path());
}

INSTANTIATE_TEST_SUITE_P(cases, conversion_fault, testing::ValuesIn(fault_cases),
                         [](const auto& info) { return std::string(info.param.name); });

using yes_to_a_fault = fault_run;

TEST_F(yes_to_a_fault, after_the_input_failed_to_open_every_read_brings_52) {
  make_read_only_input(work.path());
  if (HasFatalFailure()) return;
  answer(1, 0);  // Yes

  const auto result = run_program_as_nobody({"first.bin"});

  EXPECT_EQ(result.out, conversion_start_lines("firsts2.BIN"));
  EXPECT_EQ(boxes(), (std::vector<box>{error_box(64, "Bad file name", 101),
                                       error_box(52, "Bad file name or number", 114)}));
  EXPECT_EQ(read_file(in_work("firsts2.BIN")), "") << "the output is opened all the same";
  EXPECT_EQ(read_file(in_work("first.bin")), patterned_bytes(19200));
}

TEST_F(yes_to_a_fault, after_the_output_failed_to_open_every_write_brings_52) {
  make_output_a_directory(work.path());
  if (HasFatalFailure()) return;
  answer(1, 0);  // Yes

  const auto result = run_program_as_nobody({"first.bin"});

  EXPECT_EQ(result.out, conversion_start_lines("firsts2.BIN"));
  EXPECT_EQ(boxes(), (std::vector<box>{error_box(64, "Bad file name", 102),
                                       error_box(52, "Bad file name or number", 116)}));
  EXPECT_TRUE(std::filesystem::is_empty(in_work("firsts2.BIN")));
}

TEST_F(yes_to_a_fault, after_a_failed_read_the_kept_byte_is_written_and_the_next_read_fails) {
  make_input_unreadable_memory(work.path());
  if (HasFatalFailure()) return;
  answer(1, 0);  // Yes

  const auto result = run_program_as_nobody({"first.bin"});

  EXPECT_EQ(result.out, conversion_start_lines("firsts2.BIN"));
  EXPECT_EQ(boxes(), (std::vector<box>{error_box(70, "Permission denied", 114),
                                       error_box(70, "Permission denied", 114)}));
  EXPECT_EQ(read_file(in_work("firsts2.BIN")), std::string(1, '\0'))
      << "the first position's byte, still 0, reaches the file when the run ends";
}

TEST_F(yes_to_a_fault, after_refused_output_bytes_the_batch_goes_on) {
  make_output_refuse_bytes(work.path());
  if (HasFatalFailure()) return;
  write_nobody_file(in_work("second.bin"), patterned_bytes(300));
  answer(1, 0);  // Yes

  const auto result = run_program_as_nobody({"first.bin", "second.bin"});

  EXPECT_EQ(result.out, conversion_lines("firsts2.BIN") + conversion_lines("seconds2.BIN"));
  EXPECT_EQ(boxes(), (std::vector<box>{error_box(70, "Permission denied", 121),
                                       completion_box(" 2 SHRUNK")}));
  EXPECT_EQ(read_file(in_work("seconds2.BIN")), expected_160x120(patterned_bytes(300)));
}

}  // namespace
}  // namespace end_to_end
