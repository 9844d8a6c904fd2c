// The open-file table and the system side of the buffered byte-wise access. Positions are
// explicit (pread, pwrite), so that reads and writes never depend on a shared file offset;
// a pipe, which has no positions, is written in order with write.
#include "binary_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "failures.h"
#include "memory_store.h"

namespace {

open_file_entry* open_file_entry_for(int file_number) {
  if (file_number < 1 || file_number > max_file_number) return nullptr;
  open_file_entry& entry = open_file_table[file_number];
  return entry.descriptor >= 0 ? &entry : nullptr;
}

/// Hands `length` bytes from `bytes` to the file at offset `at`. A pipe refuses positioned
/// writes (ESPIPE) before it takes anything; it is written in order from then on.
ssize_t write_at(open_file_entry& entry, const std::uint8_t* bytes, std::size_t length, off_t at) {
  if (entry.positioned) {
    const ssize_t n = pwrite(entry.descriptor, bytes, length, at);
    if (n >= 0 || errno != ESPIPE) return n;
    entry.positioned = false;
  }
  return write(entry.descriptor, bytes, length);
}

/// Sends the bytes waiting to be written to the file, then empties the buffer, keeping the
/// position. False when the operating system refused the bytes: they are dropped, and the
/// positions they took stay taken, so the next byte lands where it would have.
bool write_out(open_file_entry& entry) {
  std::uint8_t* const start = entry.buffer.get();
  const auto length = static_cast<std::size_t>(entry.next - start);
  const bool holds_writes = entry.write_end != start;
  bool written = true;
  for (std::size_t done = 0; holds_writes && done < length;) {
    const ssize_t n =
        write_at(entry, start + done, length - done, entry.buffer_start + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  entry.buffer_start += static_cast<off_t>(length);
  entry.next = entry.read_end = entry.write_end = start;
  return written;
}

bool close_entry(int file_number) {
  open_file_entry* entry = open_file_entry_for(file_number);
  if (entry == nullptr) return true;
  const bool written = write_out(*entry);
  // Some file systems report bytes they could not store only when the file is closed.
  const bool closed = close(entry->descriptor) == 0 || errno == EINTR;
  open_file_table[file_number] = {};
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
  open_file_table[file_number] = {.buffer = std::move(buffer),
                                  .next = start,
                                  .read_end = start,
                                  .write_end = start,
                                  .descriptor = descriptor};
}

int read_byte_through_system(int file_number) {
  open_file_entry* entry = open_file_entry_for(file_number);
  if (entry == nullptr) {
    raise_error(52);
    return -1;
  }
  if (!write_out(*entry)) {
    raise_error(70);
    return -1;
  }
  ssize_t n = 0;
  do {
    n = pread(entry->descriptor, entry->next, transfer_buffer_size, entry->buffer_start);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    raise_error(70);
    return -1;
  }
  // At the end of the file nothing is kept, so that the next read asks again: the file
  // may have grown meanwhile.
  entry->read_end = entry->next + n;
  return n == 0 ? 0 : *entry->next++;
}

void write_byte_through_system(int file_number, std::uint8_t byte) {
  open_file_entry* entry = open_file_entry_for(file_number);
  if (entry == nullptr) return raise_error(52);
  if (!write_out(*entry)) return raise_error(70);
  entry->write_end = entry->next + transfer_buffer_size;
  *entry->next++ = byte;
}

std::span<const std::uint8_t> bytes_read_ahead(int file_number) {
  const open_file_entry* entry = open_file_entry_for(file_number);
  if (entry == nullptr || entry->next >= entry->read_end) return {};
  return {entry->next, entry->read_end};
}

std::span<std::uint8_t> room_for_writes(int file_number) {
  open_file_entry* entry = open_file_entry_for(file_number);
  if (entry == nullptr) return {};
  if (entry->write_end == entry->buffer.get()) {
    // Holding no writes, write_out only drops what was read ahead: no request is made.
    write_out(*entry);
    entry->write_end = entry->next + transfer_buffer_size;
  }
  return {entry->next, entry->write_end};
}

void advance(int file_number, std::size_t count) {
  open_file_entry* entry = open_file_entry_for(file_number);
  if (entry != nullptr) entry->next += count;
}

void close_file(int file_number) {
  if (!close_entry(file_number)) raise_error(70);
}

void close_all_files() {
  for (int file_number = 1; file_number <= max_file_number; ++file_number) {
    close_entry(file_number);
  }
}
