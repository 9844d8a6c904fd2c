// The bytes each program should write for an input, worked out from the raster layout alone,
// for the in-process and the end-to-end tests alike.
#pragma once

#include <string>

namespace test_support {

/// What the 160x120 program writes: output byte k is input byte 320 * (k / 80) + 2 * (k % 80),
/// the even rows and columns (from 0) of 120 rows of 160 bytes; 255 made 37, 0 past the
/// input's end; 4,800 bytes.
std::string expected_160x120(const std::string& input);

/// What the 70x90 program writes: input byte k for k < 6,300, 9 made 83, 0 past the input's
/// end.
std::string expected_70x90(const std::string& input);

}  // namespace test_support
