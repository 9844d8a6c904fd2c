// Expected outputs of both programs, from the raster layout.
#include "raster.h"

#include <cstddef>

namespace test_support {
namespace {

// Works out in memory what the two conversion programs should write, so that tests can compare
// whole outputs. Both functions read through input_at, which gives 0 past the input's end, and
// then replace one byte value.
unsigned char input_at(const std::string& input, std::size_t offset) {
  return offset < input.size() ? static_cast<unsigned char>(input[offset]) : 0;
}

}  // namespace

std::string expected_160x120(const std::string& input) {
  std::string output(4800, '\0');
  for (std::size_t k = 0; k < output.size(); ++k) {
    // Output byte 80 starts the second row at input offset 320, one row of 160 bytes having been
    // skipped; byte 81 comes from 322.
    const unsigned char byte = input_at(input, 320 * (k / 80) + 2 * (k % 80));
    output[k] = static_cast<char>(byte == 255 ? 37 : byte);
  }
  return output;
}

std::string expected_70x90(const std::string& input) {
  std::string output(6300, '\0');
  for (std::size_t k = 0; k < output.size(); ++k) {
    const unsigned char byte = input_at(input, k);
    output[k] = static_cast<char>(byte == 9 ? 83 : byte);
  }
  return output;
}

}  // namespace test_support
