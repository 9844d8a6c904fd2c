// The raster conversion.
//
// The first read of a conversion fills the input's transfer buffer. When that brought the
// whole raster and the output's buffer has room for all it takes, the remaining positions
// go in one pass over the two buffers, and each file moves once: the same bytes, the same
// requests to the system and no error, since nothing that can fail is left to do. Every
// other case (a short input, a failed open, a failed read) goes byte by byte.
//
// An input and an output that are one file under two names: the whole raster fits the
// input's transfer buffer and the whole output the output's, so every input byte is read
// before the first output byte reaches the file at step 121. The file then holds the
// conversion of its own former content over its first bytes, its tail unchanged.
#include "convert_image.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "binary_files.h"
#include "console.h"
#include "failures.h"

namespace {

// What the comment at the top relies on, for both parameter sets.
static_assert(bytes_read(parameters_160x120) <= transfer_buffer_size &&
              bytes_written(parameters_160x120) <= transfer_buffer_size);
static_assert(bytes_read(parameters_70x90) <= transfer_buffer_size &&
              bytes_written(parameters_70x90) <= transfer_buffer_size);

/// The nearest whole number, a value halfway going to the even neighbour. Worked out here
/// rather than by the maths library, so that the programs need not load it at start-up.
std::int32_t nearest_whole(float bound) {
  auto whole = static_cast<std::int32_t>(bound);  // toward zero
  const float rest = bound - static_cast<float>(whole);
  const bool odd = whole % 2 != 0;
  if (rest > 0.5F || (rest == 0.5F && odd)) ++whole;
  if (rest < -0.5F || (rest == -0.5F && odd)) --whole;
  return whole;
}

/// Substitutes and keeps `count` bytes, every `step`-th one of `source` from its first on.
template <std::size_t step>
void keep_substituted(const std::uint8_t* source, std::size_t count, std::uint8_t* kept,
                      const conversion_parameters& parameters) {
  const std::uint8_t replaced = parameters.replaced_byte;
  const std::uint8_t replacement = parameters.replacement_byte;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t pixel = source[i * step];
    kept[i] = pixel == replaced ? replacement : pixel;
  }
}

/// Steps 114 to 116 for every position after the first, whose byte `first` was read, in one
/// pass over the rows kept, when the input's buffer holds all their bytes and the output's
/// has room for all the writes. False, having changed nothing, when it does not.
template <std::size_t step>
bool convert_rest_in_one_pass(const conversion_parameters& parameters, std::uint8_t first) {
  const auto rows = static_cast<std::size_t>(nearest_whole(parameters.source_rows));
  const auto columns = static_cast<std::size_t>(nearest_whole(parameters.source_columns));
  const std::size_t kept_per_row = (columns + step - 1) / step;
  const std::size_t writes = (rows + step - 1) / step * kept_per_row;
  // The byte of raster offset i (from 0) is rest[i - 1]: the first one has been taken.
  const std::span<const std::uint8_t> rest = bytes_read_ahead(1);
  if (rest.size() < rows * columns - 1) return false;
  const std::span<std::uint8_t> room = room_for_writes(2);
  if (room.size() < writes) return false;

  std::uint8_t* kept = room.data();
  // The first position is always written; the rest of its row starts at raster offset step.
  kept[0] = first == parameters.replaced_byte ? parameters.replacement_byte : first;
  keep_substituted<step>(rest.data() + step - 1, kept_per_row - 1, kept + 1, parameters);
  kept += kept_per_row;
  for (std::size_t row = step; row < rows; row += step) {
    keep_substituted<step>(rest.data() + row * columns - 1, kept_per_row, kept, parameters);
    kept += kept_per_row;
  }
  advance(1, rows * columns - 1);
  advance(2, writes);
  return true;
}

/// Steps 112 to 116, the raster loop; after the first read it tries the one pass when
/// `one_pass` allows it.
void convert_raster(const conversion_parameters& parameters, bool one_pass) {
  std::uint8_t pixel = 0;
  const std::int32_t row_limit = nearest_whole(parameters.source_rows);
  for (std::int16_t row = 1; row <= row_limit; ++row) {  // 112
    const std::int32_t column_limit = nearest_whole(parameters.source_columns);
    for (std::int16_t column = 1; column <= column_limit; ++column) {  // 113
      read_byte(1, pixel);
      check_step(114);
      if (one_pass && row == 1 && column == 1 &&
          (parameters.odd_only ? convert_rest_in_one_pass<2>(parameters, pixel)
                               : convert_rest_in_one_pass<1>(parameters, pixel))) {
        return;
      }
      if (pixel == parameters.replaced_byte) pixel = parameters.replacement_byte;  // 115
      if (!parameters.odd_only || (row % 2 == 1 && column % 2 == 1)) write_byte(2, pixel);
      check_step(116);
    }
  }
}

void convert(std::string_view input_path, std::string_view output_path,
             const conversion_parameters& parameters, bool one_pass) {
  // Steps 98 and 99 take the bounds; convert_raster rounds them where the loops start.
  open_binary(input_path, 1);
  check_step(101);
  open_binary(output_path, 2);
  check_step(102);
  print_line("");                     // 104
  print_line("Writing: ");            // 105
  print_line(output_path);            // 106
  print_line("");                     // 107
  print_line(" WRITING IMAGE DATA");  // 109
  convert_raster(parameters, one_pass);
  close_file(2);  // the output first
  check_step(121);
  close_file(1);
  check_step(122);
  print_line(" CONVERSION COMPLETE");  // 123
}

}  // namespace

void convert_image(std::string_view input_path, std::string_view output_path,
                   const conversion_parameters& parameters) {
  convert(input_path, output_path, parameters, true);
}

void convert_image_byte_by_byte(std::string_view input_path, std::string_view output_path,
                                const conversion_parameters& parameters) {
  convert(input_path, output_path, parameters, false);
}
