// The two conversion parameter sets, fixed at build time; each program is built with one.
#pragma once

#include <cstddef>
#include <cstdint>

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

/// Bytes one conversion reads.
constexpr std::size_t bytes_read(const conversion_parameters& parameters) {
  return static_cast<std::size_t>(parameters.source_rows) *
         static_cast<std::size_t>(parameters.source_columns);
}

inline constexpr conversion_parameters parameters_160x120{120, 160, 255, 37, true};
inline constexpr conversion_parameters parameters_70x90{90, 70, 9, 83, false};

static_assert(within_limits(parameters_160x120.source_rows) &&
              within_limits(parameters_160x120.source_columns));
static_assert(within_limits(parameters_70x90.source_rows) &&
              within_limits(parameters_70x90.source_columns));
static_assert(bytes_written(parameters_160x120) == 4800);
static_assert(bytes_written(parameters_70x90) == 6300);
