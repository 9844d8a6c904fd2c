// The conversion's one pass against the byte-by-byte road: the same output, console lines
// and boxes for every input length and every failure that can come before the one pass.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "convert_image.h"
#include "files.h"
#include "recording_dialogs.h"
#include "temp_directory.h"

namespace {

using test_support::read_file;
using test_support::write_file;

struct parameter_set {
  const char* name;                  // cppcheck-suppress unusedStructMember ; the test names use it
  conversion_parameters parameters;  // cppcheck-suppress unusedStructMember
};

// Each entry runs every test of the suite once, so a new size is covered by adding a line here.
const parameter_set parameter_sets[] = {{"160x120", parameters_160x120},
                                        {"70x90", parameters_70x90}};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// parameter_set; without it a failing test would show the parameter as raw bytes.
void PrintTo(const parameter_set& set, std::ostream* out) {
  *out << set.name;
}

/// What one conversion left: the output, the console lines and the boxes, as text.
struct conversion_trace {
  std::string output;
  std::string console;
  std::vector<std::string> boxes;
  bool operator==(const conversion_trace&) const = default;
};

using converter = void (*)(std::string_view, std::string_view, const conversion_parameters&);

/// Runs `convert` from `input` to `output` (both under `dir`) with every box answered Yes;
/// `prepare` makes the files first, afresh for each run.
template <typename prepare_files>
conversion_trace trace_of(converter convert, const conversion_parameters& parameters,
                          const std::string& input, const std::string& output,
                          const prepare_files& prepare) {
  prepare();
  recording::reset();
  recording::set_default_message_answer(1);
  const char* words[] = {"/opt/shrink"};
  take_command_line(1, words);
  // Capture begins after the set-up, so the console text holds only what the conversion prints. It
  // must be ended before the next run, as googletest allows one stdout capture at a time.
  testing::internal::CaptureStdout();
  convert(input, output, parameters);
  conversion_trace trace;
  trace.console = testing::internal::GetCapturedStdout();
  struct stat status {};
  // A missing output, a directory in its place and an empty file all give an empty string here;
  // the S_ISREG test keeps read_file away from directories.
  if (stat(output.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    trace.output = read_file(output);
  }
  for (const recorded_dialog& call : recording::calls()) {
    trace.boxes.push_back(call.title + "|" + call.text + "|" + call.dialog_type);
  }
  return trace;
}

// googletest builds a new fixture for each test, so tests share no files. dir must stay the first
// member, because the two paths are initialised from it in declaration order.
class one_pass : public testing::TestWithParam<parameter_set> {
 protected:
  test_support::temp_directory dir;
  const std::string input = dir / "in.bin";
  const std::string output = dir / "out.bin";
};

TEST_P(one_pass, gives_the_bytes_of_the_byte_by_byte_road_for_every_input_length) {
  const conversion_parameters& parameters = GetParam().parameters;
  // The lengths straddle the pixel counts of both sizes: 70 * 90 = 6300 and 160 * 120 = 19200,
  // each with one byte less and one more. Both parameter sets run through all of them, so each
  // also meets inputs far too short and far too long.
  const std::size_t lengths[] = {0, 1, 6299, 6300, 6301, 19199, 19200, 19201, 30000};
  for (const std::size_t length : lengths) {
    const std::string bytes = test_support::patterned_bytes(length);
    const auto prepare = [&] {
      write_file(input, bytes);
      // Without this the second conversion would start from the first one's output, and a road
      // that wrote nothing could still compare equal. On the first run there is nothing to remove,
      // so the result is ignored.
      unlink(output.c_str());
    };
    const conversion_trace one_pass_trace =
        trace_of(convert_image, parameters, input, output, prepare);
    const conversion_trace byte_trace =
        trace_of(convert_image_byte_by_byte, parameters, input, output, prepare);
    EXPECT_EQ(one_pass_trace, byte_trace) << length << " bytes";
    // Equal traces could also mean that both roads failed alike; these two checks rule that out,
    // even for empty input.
    EXPECT_FALSE(one_pass_trace.output.empty()) << length << " bytes";
    EXPECT_TRUE(one_pass_trace.boxes.empty()) << length << " bytes";
    EXPECT_EQ(read_file(input), bytes) << "the input is never written";
  }
}

TEST_P(one_pass, keeps_the_tail_of_a_longer_output_as_the_byte_by_byte_road_does) {
  const std::string bytes = test_support::patterned_bytes(25000);
  const auto prepare = [&] {
    write_file(input, bytes);
    // Written again before each run, so that both roads meet the same 8000 old bytes.
    write_file(output, std::string(8000, '\x7F'));
  };
  EXPECT_EQ(trace_of(convert_image, GetParam().parameters, input, output, prepare),
            trace_of(convert_image_byte_by_byte, GetParam().parameters, input, output, prepare));
}

// A directory cannot be opened for reading and writing, not even by root; /proc/self/mem
// opens, but a read at offset 0 fails.
TEST_P(one_pass, gives_the_boxes_of_the_byte_by_byte_road_when_an_open_or_a_read_fails) {
  const struct {
    const char* name;
    bool input_is_directory;
    bool output_is_directory;
    bool input_read_fails;
  } cases[] = {
      {"input at 101", true, false, false},
      {"output at 102", false, true, false},
      {"both at 101 and 102", true, true, false},
      {"every read at 114", false, false, true},
  };
  for (const auto& c : cases) {
    const auto prepare = [&] {
      // remove_all copes with whatever the previous run left, be it a file, a directory or
      // nothing, and removes a symlink without touching its target.
      std::filesystem::remove_all(input);
      std::filesystem::remove_all(output);
      if (c.input_is_directory) {
        ASSERT_EQ(mkdir(input.c_str(), 0755), 0);
      } else if (c.input_read_fails) {
        ASSERT_EQ(symlink("/proc/self/mem", input.c_str()), 0);
      } else {
        write_file(input, test_support::patterned_bytes(19200));
      }
      if (c.output_is_directory) {
        ASSERT_EQ(mkdir(output.c_str(), 0755), 0);
      }
    };
    const conversion_trace one_pass_trace =
        trace_of(convert_image, GetParam().parameters, input, output, prepare);
    const conversion_trace byte_trace =
        trace_of(convert_image_byte_by_byte, GetParam().parameters, input, output, prepare);
    // A lower bound shows that the failure really happened and was reported over and over, not
    // that two empty lists agree.
    EXPECT_GT(one_pass_trace.boxes.size(), 4000u) << c.name;
    EXPECT_EQ(one_pass_trace.boxes.size(), byte_trace.boxes.size()) << c.name;
    // Compared inside EXPECT_TRUE, so that a mismatch does not print thousands of box texts; the
    // size check above gives the short hint.
    EXPECT_TRUE(one_pass_trace == byte_trace) << c.name;
  }
}

// The last part of a test's name comes from the lambda, for example "b70x90"; googletest accepts
// only letters, digits and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(both_builds, one_pass, testing::ValuesIn(parameter_sets),
                         [](const auto& info) { return std::string("b") + info.param.name; });

}  // namespace
