// The raster conversion of both parameter sets on small fixtures, compared with outputs
// worked out here from the raster layout, and the long runs of error boxes after Yes.
#include "convert_image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "command_line.h"
#include "files.h"
#include "recording_dialogs.h"
#include "temp_directory.h"

namespace {

using test_support::read_file;
using test_support::write_file;

struct build {
  const char* name;  // cppcheck-suppress unusedStructMember ; the test names use it
  conversion_parameters parameters;
  std::size_t output_size;
};

const build first_build{"160x120", parameters_160x120, 4800};
const build second_build{"70x90", parameters_70x90, 6300};

std::uint8_t input_at(const std::string& input, std::size_t offset) {
  return offset < input.size() ? static_cast<std::uint8_t>(input[offset]) : 0;
}

/// The first build keeps rows 0, 2, ... and columns 0, 2, ... of 160-byte rows, 255 → 37.
std::string expected_160x120(const std::string& input) {
  std::string output(4800, '\0');
  for (std::size_t k = 0; k < output.size(); ++k) {
    const std::uint8_t byte = input_at(input, 320 * (k / 80) + 2 * (k % 80));
    output[k] = static_cast<char>(byte == 255 ? 37 : byte);
  }
  return output;
}

/// The second build keeps every byte of the first 6,300, 9 → 83.
std::string expected_70x90(const std::string& input) {
  std::string output(6300, '\0');
  for (std::size_t k = 0; k < output.size(); ++k) {
    const std::uint8_t byte = input_at(input, k);
    output[k] = static_cast<char>(byte == 9 ? 83 : byte);
  }
  return output;
}

std::string expected_output(const build& b, const std::string& input) {
  return b.output_size == 4800 ? expected_160x120(input) : expected_70x90(input);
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
    convert_image(dir / "in.bin", dir / "out.bin", GetParam().parameters);
    return read_file(dir / "out.bin");
  }

  test_support::temp_directory dir;
};

TEST_P(convert_image_test, inputs_of_every_length_give_the_expected_raster) {
  const std::size_t lengths[] = {0, 1, 100, 6299, 6300, 6301, 19199, 19200, 19201, 30000};
  for (const std::size_t length : lengths) {
    const std::string input = test_support::patterned_bytes(length);
    EXPECT_EQ(convert(input), expected_output(GetParam(), input)) << length << " bytes";
    EXPECT_EQ(read_file(dir / "in.bin"), input) << "the input is never written";
  }
  EXPECT_TRUE(recording::calls().empty()) << "no box";
}

TEST_P(convert_image_test, an_empty_input_gives_zero_bytes_only) {
  EXPECT_EQ(convert(""), std::string(GetParam().output_size, '\0'));
}

TEST_P(convert_image_test, prints_five_lines_before_and_one_after) {
  testing::internal::CaptureStdout();
  convert("abc");
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "\nWriting: \n" + (dir / "out.bin") + "\n\n WRITING IMAGE DATA\n CONVERSION COMPLETE\n");
}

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
  const std::pair<std::size_t, std::size_t> sources[] = {
      {0, 0}, {1, 2}, {79, 158}, {80, 320}, {4799, 19038}};
  for (const auto& [k, offset] : sources) input[offset] = static_cast<char>(10 + k % 200);
  // Bytes at odd offsets within a row, or in odd rows (from 0), are never written.
  for (std::size_t offset = 0; offset < input.size(); ++offset) {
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
    write_file(dir / "in.bin", std::string(19200, static_cast<char>(c.in)));
    write_file(dir / "out.bin", "");
    convert_image(dir / "in.bin", dir / "out.bin", c.parameters);
    const std::string output = read_file(dir / "out.bin");
    EXPECT_EQ(output, std::string(output.size(), static_cast<char>(c.out))) << int(c.in);
    EXPECT_FALSE(output.empty());
  }
}

// The long runs of boxes after Yes to every one, in process.
struct box_run {
  build b;
  bool input_fails;
  bool output_fails;
};

class failed_open_test : public testing::TestWithParam<box_run> {};

TEST_P(failed_open_test, every_later_read_or_write_brings_its_own_box) {
  const box_run run = GetParam();
  recording::reset();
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
    write_file(input, test_support::patterned_bytes(19200));
  }
  if (run.output_fails) {
    ASSERT_EQ(mkdir(output.c_str(), 0755), 0);
  }

  testing::internal::CaptureStdout();
  convert_image(input, output, run.b.parameters);
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(console, "\nWriting: \n" + output + "\n\n WRITING IMAGE DATA\n CONVERSION COMPLETE\n");

  // The boxes in the order the steps run: the failed opens, then per position the read's
  // box and, where a byte is due, the write's.
  const auto box = [](const char* number, const char* step, const char* text) {
    return std::string("Unhandled Error #") + number + " - shrink / Line: " + step +
           " (in main module)\n" + text + "\nContinue?";
  };
  std::vector<std::string> expected;
  if (run.input_fails) expected.push_back(box("64", "101", "Bad file name"));
  if (run.output_fails) expected.push_back(box("64", "102", "Bad file name"));
  const int rows = static_cast<int>(run.b.parameters.source_rows);
  const int columns = static_cast<int>(run.b.parameters.source_columns);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      if (run.input_fails) expected.push_back(box("52", "114", "Bad file name or number"));
      const bool written = !run.b.parameters.odd_only || (row % 2 == 1 && column % 2 == 1);
      if (run.output_fails && written) {
        expected.push_back(box("52", "116", "Bad file name or number"));
      }
    }
  }
  std::vector<std::string> seen;
  for (const recorded_dialog& call : recording::calls()) {
    seen.push_back(call.title + " / " + call.text);
    EXPECT_EQ(call.dialog_type, "yesno");
  }
  EXPECT_EQ(seen.size(), expected.size());
  EXPECT_TRUE(seen == expected);
  if (run.input_fails && !run.output_fails) {
    EXPECT_EQ(read_file(output), std::string(run.b.output_size, '\0'));
  }
}

INSTANTIATE_TEST_SUITE_P(
    both_builds, failed_open_test,
    testing::Values(box_run{first_build, true, false}, box_run{second_build, true, false},
                    box_run{first_build, false, true}, box_run{second_build, false, true},
                    box_run{first_build, true, true}, box_run{second_build, true, true}),
    [](const auto& info) {
      return std::string("b") + info.param.b.name + (info.param.input_fails ? "_input" : "") +
             (info.param.output_fails ? "_output" : "");
    });

}  // namespace
