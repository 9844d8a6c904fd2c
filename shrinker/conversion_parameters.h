// The two conversion parameter sets, fixed at build time; each program is built with one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "binary_files.h"

struct conversion_parameters {
  float source_rows;              // rows read from the input
  float source_columns;           // bytes read per row
  std::uint8_t replaced_byte;     // byte value that is replaced ...
  std::uint8_t replacement_byte;  // ... by this one
  bool odd_only;                  // write only the bytes of odd rows and odd columns (from 1)
};

/// Rows and columns must be whole numbers from 1 to 32,766, so that the 16-bit counters of
/// the conversion hold every value they take, one past the limit included.
constexpr bool within_limits(float count) {
  return count >= 1 && count <= 32766 && count == static_cast<float>(static_cast<int>(count));
}

/// Bytes one conversion writes: the rows and columns kept (odd ones only, or all).
constexpr std::size_t bytes_written(const conversion_parameters& parameters) {
  const auto rows = static_cast<std::size_t>(parameters.source_rows);
  const auto columns = static_cast<std::size_t>(parameters.source_columns);
  return parameters.odd_only ? ((rows + 1) / 2) * ((columns + 1) / 2) : rows * columns;
}

/// A set the programs can be built with. Beyond the limits, the whole raster must fit the
/// transfer buffers: then an input and an output that are one file under two names are read
/// whole before the first output byte reaches the file.
constexpr bool valid_parameter_set(const conversion_parameters& parameters) {
  return within_limits(parameters.source_rows) && within_limits(parameters.source_columns) &&
         static_cast<std::size_t>(parameters.source_rows * parameters.source_columns) <=
             transfer_buffer_size &&
         bytes_written(parameters) <= transfer_buffer_size;
}

inline constexpr conversion_parameters parameters_160x120{120, 160, 255, 37, true};
inline constexpr conversion_parameters parameters_70x90{90, 70, 9, 83, false};

static_assert(valid_parameter_set(parameters_160x120));
static_assert(valid_parameter_set(parameters_70x90));
static_assert(bytes_written(parameters_160x120) == 4800);
static_assert(bytes_written(parameters_70x90) == 6300);
