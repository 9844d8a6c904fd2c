// The raster conversion of both parameter sets on small fixtures, compared with the outputs
// that test_support works out from the raster layout, and the long runs of error boxes after
// Yes.
#include "convert_image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "command_line.h"
#include "files.h"
#include "raster.h"
#include "recording_dialogs.h"
#include "temp_directory.h"

namespace {

using test_support::read_file;
using test_support::write_file;

// The tests run convert_image on small files under both parameter sets and compare the output with
// a raster that test_support computes separately. The fixture writes in.bin, converts it and reads
// out.bin back, leaving an existing out.bin in place so that overwriting can be tested. The second
// half puts directories where the files should be, so that the opens fail, and answers Yes to
// every box so that the conversion runs to its end. The recorded boxes are then matched by title
// and text, turned into step numbers, and compared in total, per step and in order. The recordings
// and the program name are shared by the whole process and are set anew before each parameterized
// test.
struct build {
  const char* name;  // cppcheck-suppress unusedStructMember ; the test names use it
  conversion_parameters parameters;
  // The raster has 80 by 60 bytes for the first set, 4800 in all, and 70 by 90 for the second,
  // 6300 in all.
  std::size_t output_size;
};

const build first_build{"160x120", parameters_160x120, 4800};
const build second_build{"70x90", parameters_70x90, 6300};

std::string expected_output(const build& b, const std::string& input) {
  // The output size alone selects the layout, so a set of any other size would be compared with
  // the 70x90 layout.
  return b.output_size == 4800 ? test_support::expected_160x120(input)
                               : test_support::expected_70x90(input);
}

class convert_image_test : public testing::TestWithParam<build> {
 protected:
  void SetUp() override {
    recording::reset();
    const char* words[] = {"/usr/bin/shrink"};
    take_command_line(1, words);
  }

  /// Converts `input` from in.bin into out.bin and returns what out.bin holds.
  std::string convert(const std::string& input) {
    write_file(dir / "in.bin", input);
    // An out.bin from an earlier call is not removed first, so bytes beyond the new raster would
    // show up in the result.
    convert_image(dir / "in.bin", dir / "out.bin", GetParam().parameters);
    return read_file(dir / "out.bin");
  }

  test_support::temp_directory dir;
};

TEST_P(convert_image_test, inputs_of_every_length_give_the_expected_raster) {
  // The lengths lie just below, at and just above 6300 and 19200, the numbers of bytes that the
  // two sets read. A shorter input is filled up with zeros and a longer one has its tail ignored.
  const std::size_t lengths[] = {0, 1, 100, 6299, 6300, 6301, 19199, 19200, 19201, 30000};
  for (const std::size_t length : lengths) {
    const std::string input = test_support::patterned_bytes(length);
    EXPECT_EQ(convert(input), expected_output(GetParam(), input)) << length << " bytes";
    EXPECT_EQ(read_file(dir / "in.bin"), input) << "the input is never written";
  }
  EXPECT_TRUE(recording::calls().empty()) << "no box";
}

// Reads past the end give 0, and neither set substitutes that value, so the zeros arrive
// unchanged.
TEST_P(convert_image_test, an_empty_input_gives_zero_bytes_only) {
  EXPECT_EQ(convert(""), std::string(GetParam().output_size, '\0'));
}

// The five lines are an empty one, "Writing: ", the output path, another empty one and " WRITING
// IMAGE DATA".
TEST_P(convert_image_test, prints_five_lines_before_and_one_after) {
  testing::internal::CaptureStdout();
  convert("abc");
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "\nWriting: \n" + (dir / "out.bin") + "\n\n WRITING IMAGE DATA\n CONVERSION COMPLETE\n");
}

// The file is first 500 bytes too long, and that tail must survive; then it is only 10 bytes long
// and must grow to the full raster.
TEST_P(convert_image_test, an_existing_output_is_overwritten_from_its_start_and_never_shortened) {
  const std::size_t size = GetParam().output_size;
  const std::string input = test_support::patterned_bytes(20000);
  const std::string converted = expected_output(GetParam(), input);
  write_file(dir / "out.bin", std::string(size + 500, '\x7F'));
  EXPECT_EQ(convert(input), converted + std::string(500, '\x7F'));
  write_file(dir / "out.bin", std::string(10, '\x7F'));
  EXPECT_EQ(convert(input), converted);
}

TEST_P(convert_image_test, a_missing_output_is_created_with_mode_0666_less_the_umask) {
  // The mask applies to the whole process, so it is set for the one conversion and restored at
  // once. It turns 0666 into 0644.
  const mode_t old_mask = umask(022);
  convert("x");
  umask(old_mask);
  struct stat status {};
  ASSERT_EQ(stat((dir / "out.bin").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST_P(convert_image_test, one_file_under_two_names_holds_the_conversion_of_its_former_self) {
  const std::string input = test_support::patterned_bytes(25000);
  write_file(dir / "in.bin", input);
  // A hard link makes both names one file, so the conversion overwrites its own input. This works
  // because output byte k comes from offset k or a later one, so a write does not reach input
  // still to be read. Of the 25000 bytes, those past the raster stay: 20200 for the first set.
  ASSERT_EQ(link((dir / "in.bin").c_str(), (dir / "out.bin").c_str()), 0);
  convert_image(dir / "in.bin", dir / "out.bin", GetParam().parameters);
  const std::string converted = expected_output(GetParam(), input);
  EXPECT_EQ(read_file(dir / "in.bin"), converted + input.substr(converted.size()));
}

INSTANTIATE_TEST_SUITE_P(both_builds, convert_image_test,
                         testing::Values(first_build, second_build),
                         [](const auto& info) { return std::string("b") + info.param.name; });

TEST(convert_160x120, output_bytes_come_from_the_odd_rows_and_columns) {
  // Output bytes 0, 1, 79, 80 and 4,799 from input offsets 0, 2, 158, 320 and 19,038.
  std::string input(19200, '\0');
  // Output byte k comes from offset (k / 80) * 320 + (k % 80) * 2, since every other row of 160
  // bytes and every other column is skipped. For k = 4799 that is 59 * 320 + 79 * 2 = 19038.
  const std::pair<std::size_t, std::size_t> sources[] = {
      {0, 0}, {1, 2}, {79, 158}, {80, 320}, {4799, 19038}};
  // The values run from 10 for k = 0 to 209 for k = 4799. They differ from the zero background and
  // from 255, which this set would replace.
  for (const auto& [k, offset] : sources) input[offset] = static_cast<char>(10 + k % 200);
  // Bytes at odd offsets within a row, or in odd rows (from 0), are never written.
  for (std::size_t offset = 0; offset < input.size(); ++offset) {
    // A skipped byte that reached the output after all would appear there as 37, the substitute
    // for 255, where the expected raster holds 0.
    if ((offset % 160) % 2 == 1 || (offset / 160) % 2 == 1) input[offset] = '\xFF';
  }
  test_support::temp_directory dir;
  write_file(dir / "in.bin", input);
  convert_image(dir / "in.bin", dir / "out.bin", parameters_160x120);
  const std::string output = read_file(dir / "out.bin");
  ASSERT_EQ(output.size(), 4800u);
  std::string expected(4800, '\0');
  for (const auto& [k, offset] : sources) expected[k] = static_cast<char>(10 + k % 200);
  EXPECT_EQ(output, expected);
}

// The first set turns 255 into 37 and the second turns 9 into 83. Each is also given the other's
// source value and its own substitute, and both must pass unchanged.
TEST(convert_both, the_substitution_replaces_one_value_only) {
  const struct {
    conversion_parameters parameters;
    std::uint8_t in;
    std::uint8_t out;
  } cases[] = {
      {parameters_160x120, 255, 37}, {parameters_160x120, 37, 37}, {parameters_160x120, 9, 9},
      {parameters_70x90, 9, 83},     {parameters_70x90, 83, 83},   {parameters_70x90, 255, 255},
  };
  test_support::temp_directory dir;
  for (const auto& c : cases) {
    // One value fills all 19200 bytes, so each position that either set reads holds it.
    write_file(dir / "in.bin", std::string(19200, static_cast<char>(c.in)));
    write_file(dir / "out.bin", "");
    convert_image(dir / "in.bin", dir / "out.bin", c.parameters);
    const std::string output = read_file(dir / "out.bin");
    EXPECT_EQ(output, std::string(output.size(), static_cast<char>(c.out))) << int(c.in);
    // The comparison above takes its length from the output itself, so an empty file would pass
    // it; this check rules that out.
    EXPECT_FALSE(output.empty());
  }
}

// The long runs of boxes after Yes to every one, in process. A box is named by its step:
// 101 and 102 the failed opens, 114 a read and 116 a write under a number that is not open.
const std::map<int, std::pair<std::string, std::string>> box_texts = {
    {101, {"Unhandled Error #64 - shrink", "Line: 101 (in main module)\nBad file name\nContinue?"}},
    {102, {"Unhandled Error #64 - shrink", "Line: 102 (in main module)\nBad file name\nContinue?"}},
    {114,
     {"Unhandled Error #52 - shrink",
      "Line: 114 (in main module)\nBad file name or number\nContinue?"}},
    {116,
     {"Unhandled Error #52 - shrink",
      "Line: 116 (in main module)\nBad file name or number\nContinue?"}},
};

// `total` must equal the sum over `per_step`, as in 1 + 1 + 19200 + 4800 = 24002. An empty `later`
// adds no check beyond the first boxes.
struct box_run {
  build b;
  bool input_fails;
  bool output_fails;
  std::size_t total;                    // boxes in all
  std::map<int, std::size_t> per_step;  // boxes of each step
  std::vector<int> first;               // the steps of the first boxes, in order
  std::size_t later_at;                 // where `later` starts
  std::vector<int> later;               // the steps of the boxes from there on, in order
};

// GoogleTest finds this function by the argument's type and uses it to describe the parameter;
// without it a failure would show raw bytes.
void PrintTo(const box_run& run, std::ostream* out) {
  *out << run.b.name << (run.input_fails ? " input" : "") << (run.output_fails ? " output" : "");
}

/// `pieces` one after the other.
std::vector<int> joined(std::initializer_list<std::vector<int>> pieces) {
  std::vector<int> steps;
  for (const std::vector<int>& piece : pieces) {
    steps.insert(steps.end(), piece.begin(), piece.end());
  }
  return steps;
}

// Both failed, 160x120: row 1 reads 160 positions and writes at its 80 odd columns, row 2 only
// reads, row 3 starts like row 1; 70x90 reads and writes at every position.
const box_run box_runs[] = {
    {first_build, true, false, 19201, {{101, 1}, {114, 19200}}, {101, 114, 114, 114}, 0, {}},
    {second_build, true, false, 6301, {{101, 1}, {114, 6300}}, {101, 114, 114, 114}, 0, {}},
    {first_build, false, true, 4801, {{102, 1}, {116, 4800}}, {102, 116, 116, 116}, 0, {}},
    {second_build, false, true, 6301, {{102, 1}, {116, 6300}}, {102, 116, 116, 116}, 0, {}},
    {first_build,
     true,
     true,
     24002,
     {{101, 1}, {102, 1}, {114, 19200}, {116, 4800}},
     {101, 102, 114, 116, 114, 114, 116, 114, 114, 116},
     242,
     joined({std::vector<int>(160, 114), {114, 116, 114}})},
    {second_build,
     true,
     true,
     12602,
     {{101, 1}, {102, 1}, {114, 6300}, {116, 6300}},
     {101, 102, 114, 116, 114, 116, 114, 116},
     12596,
     {114, 116, 114, 116, 114, 116}},
};

class failed_open_test : public testing::TestWithParam<box_run> {};

TEST_P(failed_open_test, every_later_read_or_write_brings_its_own_box) {
  const box_run& run = GetParam();
  recording::reset();
  // A run brings thousands of boxes, and a single answer of 0 would end the whole test process, so
  // Yes is made the answer to each of them.
  recording::set_default_message_answer(1);
  const char* words[] = {"./shrink"};
  take_command_line(1, words);
  test_support::temp_directory dir;
  // A directory cannot be opened for reading and writing, not even by root.
  const std::string input = dir / "in.bin";
  const std::string output = dir / "out.bin";
  if (run.input_fails) {
    ASSERT_EQ(mkdir(input.c_str(), 0755), 0);
  } else {
    // The input has 19200 bytes, enough for both sets, so a box in this case can come only from
    // the output side.
    write_file(input, test_support::patterned_bytes(19200));
  }
  if (run.output_fails) {
    ASSERT_EQ(mkdir(output.c_str(), 0755), 0);
  }

  testing::internal::CaptureStdout();
  convert_image(input, output, run.b.parameters);
  const std::string console = testing::internal::GetCapturedStdout();
  // The console text is the same as after a clean run: failed opens, reads and writes show up in
  // boxes alone.
  EXPECT_EQ(console, "\nWriting: \n" + output + "\n\n WRITING IMAGE DATA\n CONVERSION COMPLETE\n");

  std::vector<int> steps;  // 0 for a box of no expected kind
  std::map<int, std::size_t> per_step;
  for (const recorded_dialog& call : recording::calls()) {
    const auto known = std::find_if(box_texts.begin(), box_texts.end(), [&](const auto& entry) {
      return entry.second == std::pair(call.title, call.text);
    });
    // per_step[0] creates its entry when it is looked up, so it may be evaluated only for an
    // unknown box; otherwise a zero entry would spoil the comparison of the maps below. Only the
    // first unknown box is printed, while all of them are counted.
    if (known == box_texts.end() && per_step[0] == 0) {
      ADD_FAILURE() << "unexpected box: " << call.title << " / " << call.text;
    }
    steps.push_back(known == box_texts.end() ? 0 : known->first);
    ++per_step[steps.back()];
    EXPECT_EQ(call.dialog_type, "yesno");
  }
  EXPECT_EQ(steps.size(), run.total);
  EXPECT_EQ(per_step, run.per_step);
  // Both windows must lie within the recorded steps, or the iterator sums below would run past the
  // end.
  ASSERT_GE(steps.size(), run.later_at + run.later.size());
  ASSERT_GE(steps.size(), run.first.size());
  EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + run.first.size()), run.first);
  // For the 160x120 case with both opens failed, two boxes for the opens and 160 + 80 for row 1
  // put the start of row 2 at index 242. From there 160 reads follow without a write, and then row
  // 3 begins. For 70x90 the window starts at 12596 and covers the last six of the 12602 boxes.
  EXPECT_EQ(std::vector<int>(steps.begin() + run.later_at,
                             steps.begin() + run.later_at + run.later.size()),
            run.later);
  if (run.input_fails && !run.output_fails) {
    // Each failed read still leads to a written byte where one is due, so the output has its full
    // size and holds nothing but zeros.
    EXPECT_EQ(read_file(output), std::string(run.b.output_size, '\0'));
  }
}

// GoogleTest needs unique names made of letters, digits and underscores. With both opens failed
// the first set gives "b160x120_input_output".
INSTANTIATE_TEST_SUITE_P(both_builds, failed_open_test, testing::ValuesIn(box_runs),
                         [](const auto& info) {
                           return std::string("b") + info.param.b.name +
                                  (info.param.input_fails ? "_input" : "") +
                                  (info.param.output_fails ? "_output" : "");
                         });

}  // namespace
