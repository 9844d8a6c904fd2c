// The raster conversion: one input image into its output file, byte by byte, with the
// build's parameter set and six console lines.
#pragma once

#include <string_view>

#include "conversion_parameters.h"

/// Reads the raster of `input_path` (file number 1) in file order, zero past its end,
/// substitutes the replaced byte and writes the kept bytes to `output_path` (file
/// number 2) from its first byte on. Failures are reported under their steps.
void convert_image(std::string_view input_path, std::string_view output_path,
                   const conversion_parameters& parameters);

/// convert_image without the one pass over the whole raster: every position goes through
/// read_byte and write_byte. Its results are convert_image's, byte for byte and box for box.
void convert_image_byte_by_byte(std::string_view input_path, std::string_view output_path,
                                const conversion_parameters& parameters);
