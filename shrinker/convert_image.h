// The raster conversion: one input image into its output file, byte by byte, with the
// build's parameter set and six console lines.
#pragma once

#include <string_view>

#include "conversion_parameters.h"

/// Reads the raster of `input_path` (file number 1) in file order, zero past its end,
/// substitutes the replaced byte and writes the kept bytes to `output_path` (file
/// number 2) from its first byte on. Failures are reported under their steps.
void convert_image(std::string_view input_path, std::string_view output_path,
                   conversion_parameters parameters);
