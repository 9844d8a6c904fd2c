// The open-file table and the buffered byte-wise access behind it. Each entry's buffer is
// either a window of bytes read ahead from the file or a run of bytes waiting to be
// written; positions are explicit, so reads and writes never depend on a shared offset.
#include "binary_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "failures.h"
#include "memory.h"

namespace {

enum class buffer_use { none, read_ahead, pending_writes };

struct open_file_entry {
  int descriptor = -1;
  off_t position = 0;  // where the next byte is read or written
  std::unique_ptr<std::uint8_t[]> buffer;
  off_t buffer_start = 0;  // file offset of buffer[0]
  std::size_t buffer_length = 0;
  buffer_use use = buffer_use::none;
};

// Indexed by file number; slot 0 stays empty, since numbers start at 1.
std::optional<open_file_entry> open_file_table[max_file_number + 1];

open_file_entry* open_file_entry_for(int file_number) {
  if (file_number < 1 || file_number > max_file_number) return nullptr;
  if (!open_file_table[file_number].has_value()) return nullptr;
  return &open_file_table[file_number].value();
}

/// Sends the pending writes to the file and forgets any read-ahead window. False when the
/// operating system refused the bytes; they are dropped then.
bool write_out(open_file_entry& entry) {
  const buffer_use use = entry.use;
  entry.use = buffer_use::none;
  if (use != buffer_use::pending_writes) return true;
  std::size_t done = 0;
  while (done < entry.buffer_length) {
    const ssize_t n =
        pwrite(entry.descriptor, entry.buffer.get() + done, entry.buffer_length - done,
               entry.buffer_start + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool close_entry(int file_number) {
  open_file_entry* entry = open_file_entry_for(file_number);
  if (entry == nullptr) return true;
  const bool written = write_out(*entry);
  close(entry->descriptor);
  open_file_table[file_number].reset();
  return written;
}

}  // namespace

std::string to_file_system_path(std::string_view path) {
  return in_store(memory_store::file_system_path, [&] {
    std::string copy(path);
    std::replace(copy.begin(), copy.end(), '\\', '/');
    return copy;
  });
}

void open_binary(std::string_view path, int file_number) {
  if (file_number < 1 || file_number > max_file_number) return raise_error(52);
  if (open_file_entry_for(file_number) != nullptr) return raise_error(55);
  const std::string file_system_path = to_file_system_path(path);
  auto buffer = in_store(memory_store::transfer_buffer, [] {
    return std::make_unique_for_overwrite<std::uint8_t[]>(transfer_buffer_size);
  });
  // Close-on-exec: dialog programs are started while files are open.
  const int descriptor = open(file_system_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) return raise_error(64);
  open_file_table[file_number] =
      open_file_entry{.descriptor = descriptor, .buffer = std::move(buffer)};
}

void read_byte(int file_number, std::uint8_t& holder) {
  open_file_entry* entry = open_file_entry_for(file_number);
  if (entry == nullptr) return raise_error(52);
  if (entry->use == buffer_use::read_ahead && entry->position >= entry->buffer_start &&
      entry->position < entry->buffer_start + static_cast<off_t>(entry->buffer_length)) {
    holder = entry->buffer[entry->position - entry->buffer_start];
    ++entry->position;
    return;
  }
  if (!write_out(*entry)) return raise_error(70);
  ssize_t n = 0;
  do {
    n = pread(entry->descriptor, entry->buffer.get(), transfer_buffer_size, entry->position);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return raise_error(70);
  if (n == 0) {
    // The end of the file: asked afresh at every read, since the file may grow meanwhile.
    holder = 0;
    return;
  }
  entry->use = buffer_use::read_ahead;
  entry->buffer_start = entry->position;
  entry->buffer_length = static_cast<std::size_t>(n);
  holder = entry->buffer[0];
  ++entry->position;
}

void write_byte(int file_number, std::uint8_t byte) {
  open_file_entry* entry = open_file_entry_for(file_number);
  if (entry == nullptr) return raise_error(52);
  if (entry->use == buffer_use::pending_writes &&
      entry->position == entry->buffer_start + static_cast<off_t>(entry->buffer_length) &&
      entry->buffer_length < transfer_buffer_size) {
    entry->buffer[entry->buffer_length++] = byte;
    ++entry->position;
    return;
  }
  if (!write_out(*entry)) return raise_error(70);
  entry->use = buffer_use::pending_writes;
  entry->buffer_start = entry->position;
  entry->buffer[0] = byte;
  entry->buffer_length = 1;
  ++entry->position;
}

void close_file(int file_number) {
  if (!close_entry(file_number)) raise_error(70);
}

void close_all_files() {
  for (int file_number = 1; file_number <= max_file_number; ++file_number) {
    close_entry(file_number);
  }
}
