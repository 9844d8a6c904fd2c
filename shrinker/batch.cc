// Start-up, the batch driver and the end of every run.
#include "batch.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "binary_files.h"
#include "command_line.h"
#include "dialogs.h"
#include "failures.h"
#include "file_list.h"
#include "memory.h"
#include "shrink_file.h"

namespace {

std::string recorded_start_directory;

/// The working directory, whatever its length; raises 51 when the system cannot tell it
/// (for example when it was removed) and 7 when memory for it is missing.
std::string working_directory() {
  try {
    std::string directory(256, '\0');
    while (getcwd(directory.data(), directory.size()) == nullptr) {
      if (errno != ERANGE) {
        raise_error(51);
        return {};
      }
      directory.resize(directory.size() * 2);
    }
    directory.resize(directory.find('\0'));
    return directory;
  } catch (const std::bad_alloc&) {
    raise_error(7);
    return {};
  }
}

/// Moves into the directory that holds the executable; when that cannot be done, the
/// process stays where it is.
void enter_executable_directory() {
  std::array<char, 4096> link{};
  const ssize_t length = readlink("/proc/self/exe", link.data(), link.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return;
  const std::string_view executable(link.data(), static_cast<std::size_t>(length));
  const std::size_t last_slash = executable.rfind('/');
  if (last_slash == std::string_view::npos) return;
  link[last_slash == 0 ? 1 : last_slash] = '\0';
  if (chdir(link.data()) != 0) return;
}

}  // namespace

void run_shrinker(int argc, const char* const* argv, const conversion_parameters& parameters) {
  try {
    take_command_line(argc, argv);
    start_up();
    shrinker_main(parameters);
  } catch (const std::bad_alloc&) {
    report_out_of_memory(memory_store::unattributed);
  }
}

void start_up() {
  recorded_start_directory = working_directory();
  enter_executable_directory();
}

void shrinker_main(const conversion_parameters& parameters) {
  // Steps 3 and 4 set up the console, which on Linux needs nothing; the check after step 3
  // reports what start-up left pending.
  check_step(3);
  if (chdir(to_file_system_path(start_directory()).c_str()) != 0) raise_error(76);  // 6
  check_step(6);
  const std::string file_list = build_file_list();  // 9 to 27
  const std::size_t file_count = walk_file_list(    // 29 to 44
      file_list, [&](std::string_view path) { shrink_file(path, parameters); });
  const std::string completion = in_store(memory_store::completion_text, [&] {
    return file_count == 1 ? file_list + " SHRUNKEN" : count_text(file_count) + " SHRUNK";
  });
  show_message("CONVERSION COMPLETE", completion, "info");  // 46 to 49
  end_program();                                            // 52
}

void end_program() {
  close_all_files();
  std::fflush(stdout);
  std::exit(0);
}

std::string count_text(std::size_t n) {
  std::array<char, 32> text{' '};
  char* end = std::to_chars(text.data() + 1, text.data() + text.size(), n).ptr;
  return std::string(text.data(), end);
}

std::string start_directory() {
  return recorded_start_directory;
}
