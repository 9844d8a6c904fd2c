// Helpers of the failure tests.
#include "test_helpers.h"

#include <grp.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "binary_files.h"
#include "failures.h"
#include "recording_dialogs.h"

namespace {

// These helpers turn the one-byte calls of the file layer into whole strings, and wrap system
// calls so that a failure ends the child or comes back as an empty string.
constexpr unsigned nobody = 65534;

}  // namespace

void drop_to_nobody() {
  if (geteuid() != 0) return;  // already unprivileged
  // The order matters: once the user is no longer root, the process may not change its groups.
  // Setting the real, effective and saved ids leaves no way back to root.
  if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
      setresuid(nobody, nobody, nobody) != 0) {
    std::fputs("cannot become nobody\n", stderr);
    std::_Exit(100);
  }
}

void write_bytes(int file_number, std::string_view bytes) {
  for (const char byte : bytes) write_byte(file_number, static_cast<std::uint8_t>(byte));
}

std::string read_bytes(int file_number, std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) {
    // A new marker for each byte keeps a failed read from repeating the byte before it.
    std::uint8_t holder = 0xEE;
    read_byte(file_number, holder);
    bytes += static_cast<char>(holder);
  }
  return bytes;
}

int take_pending_error() {
  // The error is fetched first because check_step clears it.
  const int error = pending_error();
  recording::reset();
  check_step(0);  // the stand-in answers Yes
  recording::reset();
  return error;
}

std::string current_directory() {
  // Given no buffer, the C library allocates one as long as the path needs, which the caller must
  // free.
  char* directory = getcwd(nullptr, 0);
  if (directory == nullptr) return {};
  std::string copy(directory);
  std::free(directory);
  return copy;
}

std::string real_path(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) == nullptr ? std::string() : std::string(resolved);
}
