// The file layer: files opened for binary reading and writing under a file number, moved
// one byte at a time through a transfer buffer of their own. Failures are raised as errors
// (52, 55, 64, 70) for the caller's step to report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Bytes each open file holds between requests to the operating system: enough for a
/// whole raster of either program, so that a conversion reads its input once and writes
/// its output once. Past the end of a file every read asks the system again, since the
/// file may grow meanwhile; a short input costs one call per byte read past its end.
inline constexpr std::size_t transfer_buffer_size = std::size_t{64} * 1024;

/// The highest file number that can be open.
inline constexpr int max_file_number = 255;

/// `path` with every "\" made "/", the form the file system sees.
std::string to_file_system_path(std::string_view path);

/// Opens `path` for reading and writing at position 0 under `file_number`, creating a
/// missing file (mode 0666 less the umask) and never shortening an existing one.
/// Raises 52 for a number out of range, 55 for one already open, 64 when the open fails.
void open_binary(std::string_view path, int file_number);

namespace file_windows {

/// Where an open file stands in its transfer buffer, for the inline fast paths below: the
/// bytes from `next` to `read_end` are read ahead, the room from `next` to `write_end`
/// takes writes. At most one of the two is not empty; all are null for a free number.
struct window {
  std::uint8_t* next = nullptr;
  std::uint8_t* read_end = nullptr;
  std::uint8_t* write_end = nullptr;
};

inline window windows[max_file_number + 1];

/// The paths of read_byte and write_byte that ask the operating system or raise an error.
/// The read gives the byte read, or -1 when the holder keeps its value; taking no holder
/// lets the caller's byte stay in a register.
int read_byte_through_system(int file_number);
void write_byte_through_system(int file_number, std::uint8_t byte);

}  // namespace file_windows

/// Reads the next byte into `holder`; 0 at the end of the file, with no error.
/// Raises 52 when nothing is open under the number, 70 when the read fails; the holder
/// then keeps its value.
inline void read_byte(int file_number, std::uint8_t& holder) {
  if (file_number >= 1 && file_number <= max_file_number) {
    file_windows::window& window = file_windows::windows[file_number];
    if (window.next < window.read_end) {
      holder = *window.next++;
      return;
    }
  }
  const int byte = file_windows::read_byte_through_system(file_number);
  if (byte >= 0) holder = static_cast<std::uint8_t>(byte);
}

/// Writes `byte` at the current position. Raises 52 when nothing is open under the number,
/// 70 when the operating system refuses buffered bytes.
inline void write_byte(int file_number, std::uint8_t byte) {
  if (file_number >= 1 && file_number <= max_file_number) {
    file_windows::window& window = file_windows::windows[file_number];
    if (window.next < window.write_end) {
      *window.next++ = byte;
      return;
    }
  }
  file_windows::write_byte_through_system(file_number, byte);
}

/// Writes out what the transfer buffer holds and closes the file; a free number is no
/// error. Raises 70 when the operating system refuses the buffered bytes, also when it
/// reports that refusal only as a failed close.
void close_file(int file_number);

/// Closes every open file, writing out what each still holds; raises nothing.
void close_all_files();
