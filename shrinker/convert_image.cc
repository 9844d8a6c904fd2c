// The raster conversion.
//
// An input and an output that are one file under two names: the whole raster fits the
// input's transfer buffer and the whole output the output's, so every input byte is read
// before the first output byte reaches the file at step 121. The file then holds the
// conversion of its own former content over its first bytes, its tail unchanged.
#include "convert_image.h"

#include <cmath>
#include <cstdint>

#include "binary_files.h"
#include "console.h"
#include "failures.h"

namespace {

// What the comment at the top relies on, for both parameter sets.
static_assert(bytes_read(parameters_160x120) <= transfer_buffer_size &&
              bytes_written(parameters_160x120) <= transfer_buffer_size);
static_assert(bytes_read(parameters_70x90) <= transfer_buffer_size &&
              bytes_written(parameters_70x90) <= transfer_buffer_size);

/// The nearest whole number, a value halfway going to the even neighbour.
std::int32_t nearest_whole(float bound) {
  return static_cast<std::int32_t>(std::nearbyint(bound));
}

}  // namespace

void convert_image(std::string_view input_path, std::string_view output_path,
                   const conversion_parameters parameters) {
  const float row_bound = parameters.source_rows;        // 98
  const float column_bound = parameters.source_columns;  // 99
  open_binary(input_path, 1);
  check_step(101);
  open_binary(output_path, 2);
  check_step(102);
  print_line("");                     // 104
  print_line("Writing: ");            // 105
  print_line(output_path);            // 106
  print_line("");                     // 107
  print_line(" WRITING IMAGE DATA");  // 109

  std::uint8_t pixel = 0;
  const std::int32_t row_limit = nearest_whole(row_bound);
  for (std::int16_t row = 1; row <= row_limit; ++row) {  // 112
    const std::int32_t column_limit = nearest_whole(column_bound);
    for (std::int16_t column = 1; column <= column_limit; ++column) {  // 113
      read_byte(1, pixel);
      check_step(114);
      if (pixel == parameters.replaced_byte) pixel = parameters.replacement_byte;  // 115
      if (!parameters.odd_only || (row % 2 == 1 && column % 2 == 1)) write_byte(2, pixel);
      check_step(116);
    }
  }
  close_file(2);  // the output first
  check_step(121);
  close_file(1);
  check_step(122);
  print_line(" CONVERSION COMPLETE");  // 123
}
