// Start-up and the batch driver.
#include "batch.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "binary_files.h"
#include "command_line.h"
#include "dialogs.h"
#include "end_program.h"
#include "failures.h"
#include "file_list.h"
#include "memory_store.h"
#include "out_of_memory.h"
#include "shrink_file.h"

namespace {

struct free_text {
  void operator()(char* text) const { std::free(text); }
};

// Held as the system gave it, so that recording it needs no allocation that could end the run.
std::unique_ptr<char, free_text> recorded_start_directory;

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that the process was started without,
/// so that no file the tool opens later takes their place and receives console lines.
void open_standard_descriptors() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    // open takes the lowest free descriptor, which is this one.
    if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDWR);
  }
}

/// A write to a closed pipe or beyond the file-size limit then fails like any other refused
/// write, instead of ending the run by a signal.
void refuse_writes_without_signals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

/// Moves into the directory that holds the executable; when that cannot be done, the
/// process stays where it is.
void enter_executable_directory() {
  std::array<char, PATH_MAX> link{};
  const ssize_t length = readlink("/proc/self/exe", link.data(), link.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return;
  const std::string_view executable(link.data(), static_cast<std::size_t>(length));
  const std::size_t last_slash = executable.rfind('/');
  if (last_slash == std::string_view::npos) return;
  link[last_slash == 0 ? 1 : last_slash] = '\0';
  if (chdir(link.data()) != 0) return;
}

/// Enters a directory whose path is too long for one call, a run of whole components at a time.
bool enter_by_components(std::string_view path) {
  if (path.starts_with('/') && chdir("/") != 0) return false;
  std::array<char, PATH_MAX> part{};
  while (true) {
    path.remove_prefix(std::min(path.find_first_not_of('/'), path.size()));
    if (path.empty()) return true;
    const std::size_t end =
        path.size() < part.size() ? path.size() : path.rfind('/', part.size() - 1);
    if (end == std::string_view::npos || end == 0) return false;
    path.copy(part.data(), end);
    part[end] = '\0';
    if (chdir(part.data()) != 0) return false;
    path.remove_prefix(end);
  }
}

/// Makes `path` the working directory, whatever its length; on failure the working directory
/// is left as it was.
bool enter_directory(const std::string& path) {
  if (chdir(path.c_str()) == 0) return true;
  if (errno != ENAMETOOLONG) return false;
  const int before = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  const bool entered = enter_by_components(path);
  if (before >= 0) {
    // Back to where the walk started; should even that fail, there is nowhere better to be.
    [[maybe_unused]] const int returned = entered ? 0 : fchdir(before);
    close(before);
  }
  return entered;
}

}  // namespace

void run_shrinker(int argc, const char* const* argv, const conversion_parameters& parameters) {
  open_standard_descriptors();
  refuse_writes_without_signals();
  report_failed_allocations();
  take_command_line(argc, argv);
  start_up();
  shrinker_main(parameters);
}

void start_up() {
  // getcwd allocates the text itself, as long as the path needs.
  recorded_start_directory.reset(getcwd(nullptr, 0));
  if (recorded_start_directory == nullptr) raise_error(errno == ENOMEM ? 7 : 51);
  enter_executable_directory();
}

void shrinker_main(const conversion_parameters& parameters) {
  // Steps 3 and 4 set up the console, which on Linux needs nothing; the check after step 3
  // reports what start-up left pending.
  check_step(3);
  if (!enter_directory(to_file_system_path(start_directory()))) raise_error(76);  // 6
  check_step(6);
  const std::string file_list = build_file_list();  // 9 to 27
  const std::size_t file_count = walk_file_list(    // 29 to 44
      file_list, [&](std::string_view path) { shrink_file(path, parameters); });
  std::string completion;
  {
    const store_scope store(memory_store::completion_text);
    completion = file_count == 1 ? file_list + " SHRUNKEN" : count_text(file_count) + " SHRUNK";
  }
  show_message("CONVERSION COMPLETE", completion, "info");  // 46 to 49
  end_program();                                            // 52
}

std::string count_text(std::size_t n) {
  std::array<char, 32> text{' '};
  char* end = std::to_chars(text.data() + 1, text.data() + text.size(), n).ptr;
  return std::string(text.data(), end);
}

std::string start_directory() {
  return recorded_start_directory == nullptr ? std::string() : recorded_start_directory.get();
}
