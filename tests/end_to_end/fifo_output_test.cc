// An output name that is an existing FIFO: the program opens it like any output and writes
// its bytes in order to the reader attached to it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace end_to_end {
namespace {

class fifo_output : public program_run, public testing::WithParamInterface<program_case> {};

/// Everything the pipe under `descriptor` holds until its last writer has closed it.
std::string drain(int descriptor) {
  std::string bytes;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(descriptor, chunk, sizeof chunk);
    if (n <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

TEST_P(fifo_output, receives_the_converted_bytes_with_no_error_box) {
  const program_case& c = GetParam();
  program = c.program;
  const std::string input = patterned_bytes(19200);
  write_file(in_work("img.bin"), input);
  ASSERT_EQ(mkfifo(in_work("imgs2.BIN").c_str(), 0644), 0);
  // The reader is attached before the run, so that the bytes wait in the pipe for it; the
  // outputs are far smaller than a pipe holds.
  const int reader = open(in_work("imgs2.BIN").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);

  const auto result = run_program({"img.bin"});
  const std::string received = drain(reader);
  close(reader);

  EXPECT_EQ(result.out, conversion_lines("imgs2.BIN"));
  EXPECT_EQ(boxes(), std::vector<box>{completion_box("img.bin SHRUNKEN")});
  EXPECT_EQ(received, c.expected(input));
}

INSTANTIATE_TEST_SUITE_P(programs, fifo_output, testing::ValuesIn(both_programs),
                         program_case_name);

}  // namespace
}  // namespace end_to_end
