// The bytes each real program writes for one full-size input, against an expectation worked
// out in the test from the raster rules.
#include <gtest/gtest.h>

#include "files.h"
#include "program_run.h"
#include "raster.h"

namespace end_to_end {
namespace {

using output_bytes = program_run;

TEST_F(output_bytes, of_160x120_are_the_even_rows_and_columns_with_255_made_37) {
  const std::string input = patterned_bytes(19200);
  ASSERT_EQ(static_cast<unsigned char>(input[36]), 255) << "a replaced byte that is kept";
  write_file(in_work("full.bin"), input);

  run_program({"full.bin"});

  const std::string output = read_file(in_work("fulls2.BIN"));
  ASSERT_EQ(output.size(), 4800u);
  EXPECT_EQ(output[18], 37);
  EXPECT_EQ(output, expected_160x120(input));
}

TEST_F(output_bytes, of_70x90_are_every_byte_with_9_made_83) {
  program = program_70x90;
  const std::string input = patterned_bytes(6300);
  ASSERT_EQ(input[74], 9) << "a replaced byte";
  write_file(in_work("full.bin"), input);

  run_program({"full.bin"});

  const std::string output = read_file(in_work("fulls2.BIN"));
  ASSERT_EQ(output.size(), 6300u);
  EXPECT_EQ(output[74], 83);
  EXPECT_EQ(output, expected_70x90(input));
}

}  // namespace
}  // namespace end_to_end
