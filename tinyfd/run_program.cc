// Starting dialog programs with posix_spawn: the child gets /dev/null as standard input and
// error, a pipe as standard output, and nothing else.
#include "run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace tinyfd_internal {
namespace {

bool is_executable_file(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

// Closes the descriptor it holds when it goes.
struct owned_fd {
  int fd = -1;
  explicit owned_fd(int descriptor) : fd(descriptor) {}
  owned_fd(const owned_fd&) = delete;
  owned_fd& operator=(const owned_fd&) = delete;
  ~owned_fd() { close_now(); }
  void close_now() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

struct spawn_file_actions {
  posix_spawn_file_actions_t actions{};
  spawn_file_actions() { posix_spawn_file_actions_init(&actions); }
  spawn_file_actions(const spawn_file_actions&) = delete;
  spawn_file_actions& operator=(const spawn_file_actions&) = delete;
  ~spawn_file_actions() { posix_spawn_file_actions_destroy(&actions); }
};

struct spawn_attributes {
  posix_spawnattr_t attributes{};
  spawn_attributes() { posix_spawnattr_init(&attributes); }
  spawn_attributes(const spawn_attributes&) = delete;
  spawn_attributes& operator=(const spawn_attributes&) = delete;
  ~spawn_attributes() { posix_spawnattr_destroy(&attributes); }
};

// Standard output goes to `out_fd`; it is set up first, so that it survives even when the
// pipe landed on descriptor 0 or 2 of a caller that had closed them.
bool prepare_descriptors(posix_spawn_file_actions_t& actions, int out_fd) {
  bool ready = posix_spawn_file_actions_adddup2(&actions, out_fd, 1) == 0 &&
               posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Descriptors that the caller opened without close-on-exec must not reach the program.
  ready = ready && posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
#endif
  return ready;
}

// The program starts with no blocked signals and default signal handling, whatever the
// caller has set up for itself.
bool prepare_signals(posix_spawnattr_t& attributes) {
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  return posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
         posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
         posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
}

std::vector<char*> c_words(const std::vector<std::string>& words) {
  std::vector<char*> pointers;
  pointers.reserve(words.size() + 1);
  std::transform(words.begin(), words.end(), std::back_inserter(pointers),
                 [](const std::string& word) { return const_cast<char*>(word.c_str()); });
  pointers.push_back(nullptr);
  return pointers;
}

void read_until_closed(int fd, std::string& out) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return;
    }
  }
}

int wait_for_exit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for the child when it goes, so that no zombie is left behind even when reading its
// output failed half-way.
struct child_process {
  pid_t pid = -1;
  int exit_status = -1;
  child_process() = default;
  child_process(const child_process&) = delete;
  child_process& operator=(const child_process&) = delete;
  ~child_process() { wait_now(); }
  void wait_now() {
    if (pid > 0) exit_status = wait_for_exit(pid);
    pid = -1;
  }
};

}  // namespace

std::string find_on_path(std::string_view name, std::string_view search_path) {
  for (;;) {
    const size_t colon = search_path.find(':');
    const std::string_view directory = search_path.substr(0, colon);
    if (!directory.empty()) {
      std::string candidate = std::string(directory) + "/" + std::string(name);
      if (is_executable_file(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) return {};
    search_path.remove_prefix(colon + 1);
  }
}

std::optional<program_result> run_program(const std::vector<std::string>& argv) {
  if (argv.empty()) return std::nullopt;
  std::vector<char*> words = c_words(argv);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  // Declared first, so that it waits only after the read end below has been closed.
  child_process child;
  owned_fd read_end(ends[0]);
  owned_fd write_end(ends[1]);

  spawn_file_actions actions;
  spawn_attributes attributes;
  if (!prepare_descriptors(actions.actions, write_end.fd) ||
      !prepare_signals(attributes.attributes)) {
    return std::nullopt;
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, words[0], &actions.actions, &attributes.attributes, words.data(),
                  environ) != 0) {
    return std::nullopt;
  }
  child.pid = pid;
  write_end.close_now();

  program_result result;
  read_until_closed(read_end.fd, result.out);
  read_end.close_now();
  child.wait_now();
  result.exit_status = child.exit_status;
  return result;
}

}  // namespace tinyfd_internal
