// The open-file table and the system side of the buffered byte-wise access. An entry's
// buffer holds either bytes read ahead from the file or bytes waiting to be written, both
// starting at the file offset `buffer_start`; positions are explicit (pread, pwrite), so
// reads and writes never depend on a shared file offset.
#include "binary_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "failures.h"
#include "memory_store.h"

namespace {

using file_windows::window;

struct open_file_entry {
  int descriptor = -1;
  std::unique_ptr<std::uint8_t[]> buffer;
  off_t buffer_start = 0;  // the file offset of buffer[0]
};

// Indexed by file number; slot 0 stays empty, since numbers start at 1.
std::optional<open_file_entry> open_file_table[max_file_number + 1];

open_file_entry* open_file_entry_for(int file_number) {
  if (file_number < 1 || file_number > max_file_number) return nullptr;
  if (!open_file_table[file_number].has_value()) return nullptr;
  return &open_file_table[file_number].value();
}

/// Sends the bytes waiting to be written to the file, then empties the buffer, keeping the
/// position. False when the operating system refused the bytes: they are dropped, and the
/// positions they took stay taken, so the next byte lands where it would have.
bool write_out(open_file_entry& entry, window& window) {
  std::uint8_t* const start = entry.buffer.get();
  const auto length = static_cast<std::size_t>(window.next - start);
  const bool holds_writes = window.write_end != start;
  bool written = true;
  for (std::size_t done = 0; holds_writes && done < length;) {
    const ssize_t n = pwrite(entry.descriptor, start + done, length - done,
                             entry.buffer_start + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  entry.buffer_start += static_cast<off_t>(length);
  window = {start, start, start};
  return written;
}

bool close_entry(int file_number) {
  open_file_entry* entry = open_file_entry_for(file_number);
  if (entry == nullptr) return true;
  const bool written = write_out(*entry, file_windows::windows[file_number]);
  // Some file systems report bytes they could not store only when the file is closed.
  const bool closed = close(entry->descriptor) == 0 || errno == EINTR;
  open_file_table[file_number].reset();
  file_windows::windows[file_number] = {};
  return written && closed;
}

}  // namespace

std::string to_file_system_path(std::string_view path) {
  const store_scope store(memory_store::file_system_path);
  std::string copy(path);
  std::replace(copy.begin(), copy.end(), '\\', '/');
  return copy;
}

void open_binary(std::string_view path, int file_number) {
  if (file_number < 1 || file_number > max_file_number) return raise_error(52);
  if (open_file_entry_for(file_number) != nullptr) return raise_error(55);
  const std::string file_system_path = to_file_system_path(path);
  std::unique_ptr<std::uint8_t[]> buffer;
  {
    const store_scope store(memory_store::transfer_buffer);
    buffer = std::make_unique_for_overwrite<std::uint8_t[]>(transfer_buffer_size);
  }
  // Close-on-exec: dialog programs are started while files are open.
  const int descriptor = open(file_system_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) return raise_error(64);
  std::uint8_t* const start = buffer.get();
  open_file_table[file_number] =
      open_file_entry{.descriptor = descriptor, .buffer = std::move(buffer)};
  file_windows::windows[file_number] = {start, start, start};
}

namespace file_windows {

int read_byte_through_system(int file_number) {
  open_file_entry* entry = open_file_entry_for(file_number);
  if (entry == nullptr) {
    raise_error(52);
    return -1;
  }
  window& window = windows[file_number];
  if (!write_out(*entry, window)) {
    raise_error(70);
    return -1;
  }
  ssize_t n = 0;
  do {
    n = pread(entry->descriptor, window.next, transfer_buffer_size, entry->buffer_start);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    raise_error(70);
    return -1;
  }
  // At the end of the file nothing is kept, so that the next read asks again: the file
  // may have grown meanwhile.
  window.read_end = window.next + n;
  return n == 0 ? 0 : *window.next++;
}

void write_byte_through_system(int file_number, std::uint8_t byte) {
  open_file_entry* entry = open_file_entry_for(file_number);
  if (entry == nullptr) return raise_error(52);
  window& window = windows[file_number];
  if (!write_out(*entry, window)) return raise_error(70);
  window.write_end = window.next + transfer_buffer_size;
  *window.next++ = byte;
}

}  // namespace file_windows

void close_file(int file_number) {
  if (!close_entry(file_number)) raise_error(70);
}

void close_all_files() {
  for (int file_number = 1; file_number <= max_file_number; ++file_number) {
    close_entry(file_number);
  }
}
