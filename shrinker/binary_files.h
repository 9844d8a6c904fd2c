// The file layer: files opened for binary reading and writing under a file number, moved
// one byte at a time through a transfer buffer of their own. Failures are raised as errors
// (52, 55, 64, 70) for the caller's step to report.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

/// Bytes each open file holds between requests to the operating system: enough for a
/// whole raster of either program, so that a conversion reads its input once and writes
/// its output once. Past the end of a file every read asks the system again, since the
/// file may grow meanwhile; a short input costs one call per byte read past its end.
inline constexpr std::size_t transfer_buffer_size = std::size_t{64} * 1024;

/// The highest file number that can be open.
inline constexpr int max_file_number = 255;

/// One open file. Its buffer holds either bytes read ahead or bytes waiting to be written,
/// both starting at the file offset `buffer_start`: the bytes from `next` to `read_end` are
/// read ahead, the room from `next` to `write_end` takes writes, and at most one of the two
/// is not empty. A free number's entry has no descriptor and null pointers, so that the
/// inline paths below find neither bytes nor room in it.
struct open_file_entry {
  std::unique_ptr<std::uint8_t[]> buffer;
  off_t buffer_start = 0;
  std::uint8_t* next = nullptr;
  std::uint8_t* read_end = nullptr;
  std::uint8_t* write_end = nullptr;
  int descriptor = -1;
  bool positioned = true;  // false for a pipe, which is written in order instead
};

/// The open files by file number; entry 0 stays free, since numbers start at 1. Only
/// binary_files.cc changes it, the inline paths below read it.
inline open_file_entry open_file_table[max_file_number + 1];

/// `path` with every "\" made "/", the form the file system sees.
std::string to_file_system_path(std::string_view path);

/// Opens `path` for reading and writing at position 0 under `file_number`, creating a
/// missing file (mode 0666 less the umask) and never shortening an existing one.
/// Raises 52 for a number out of range, 55 for one already open, 64 when the open fails.
void open_binary(std::string_view path, int file_number);

/// The paths of read_byte and write_byte that ask the operating system or raise an error.
/// The read gives the byte read, or -1 when the holder keeps its value; taking no holder
/// lets the caller's byte stay in a register.
int read_byte_through_system(int file_number);
void write_byte_through_system(int file_number, std::uint8_t byte);

/// Reads the next byte into `holder`; 0 at the end of the file, with no error.
/// Raises 52 when nothing is open under the number, 70 when the read fails; the holder
/// then keeps its value.
inline void read_byte(int file_number, std::uint8_t& holder) {
  if (file_number >= 1 && file_number <= max_file_number) {
    open_file_entry& entry = open_file_table[file_number];
    if (entry.next < entry.read_end) {
      holder = *entry.next++;
      return;
    }
  }
  const int byte = read_byte_through_system(file_number);
  if (byte >= 0) holder = static_cast<std::uint8_t>(byte);
}

/// Writes `byte` at the current position. Raises 52 when nothing is open under the number,
/// 70 when the operating system refuses buffered bytes.
inline void write_byte(int file_number, std::uint8_t byte) {
  if (file_number >= 1 && file_number <= max_file_number) {
    open_file_entry& entry = open_file_table[file_number];
    if (entry.next < entry.write_end) {
      *entry.next++ = byte;
      return;
    }
  }
  write_byte_through_system(file_number, byte);
}

/// For many reads at once: the bytes read ahead from the current position on, which the
/// next reads would take without asking the system; empty for a free number. Asks nothing.
std::span<const std::uint8_t> bytes_read_ahead(int file_number);

/// For many writes at once: the room from the current position on that the next writes
/// would fill without asking the system; empty for a free number. When the buffer holds no
/// bytes waiting to be written, it is made ready for writes first, as the next write_byte
/// would make it. Asks nothing of the system and raises nothing.
std::span<std::uint8_t> room_for_writes(int file_number);

/// Moves the position of an open file past `count` bytes that the caller took from
/// bytes_read_ahead or put into room_for_writes, as that many reads or writes would.
/// `count` must not exceed what that span held.
void advance(int file_number, std::size_t count);

/// Writes out what the transfer buffer holds and closes the file; a free number is no
/// error. Raises 70 when the operating system refuses the buffered bytes, also when it
/// reports that refusal only as a failed close.
void close_file(int file_number);

/// Closes every open file, writing out what each still holds; raises nothing.
void close_all_files();
