// Helpers of the failure tests that drive the file layer.
#include "file_layer_helpers.h"

#include <cstdint>

#include "binary_files.h"
#include "failures.h"
#include "recording_dialogs.h"

void write_bytes(int file_number, std::string_view bytes) {
  for (const char byte : bytes) write_byte(file_number, static_cast<std::uint8_t>(byte));
}

std::string read_bytes(int file_number, std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t holder = 0xEE;
    read_byte(file_number, holder);
    bytes += static_cast<char>(holder);
  }
  return bytes;
}

int take_pending_error() {
  const int error = pending_error();
  recording::reset();
  check_step(0);  // the stand-in answers Yes
  recording::reset();
  return error;
}
