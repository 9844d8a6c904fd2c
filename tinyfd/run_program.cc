// Starting dialog programs with posix_spawn: the child gets /dev/null as standard input and
// error, a pipe as standard output, and nothing else.
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// With SIGCHLD ignored (which a parent may leave behind, and exec keeps) or SA_NOCLDWAIT set,
// the system reaps our child itself and its exit status is lost. For as long as it lives,
// SIGCHLD has its default handling; the caller's setting comes back afterwards.
struct default_child_signal {
  struct sigaction saved {};
  bool changed = false;
  default_child_signal() {
    if (sigaction(SIGCHLD, nullptr, &saved) != 0) return;
    if (saved.sa_handler != SIG_IGN && (saved.sa_flags & SA_NOCLDWAIT) == 0) return;
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    changed = sigaction(SIGCHLD, &plain, nullptr) == 0;
  }
  default_child_signal(const default_child_signal&) = delete;
  default_child_signal& operator=(const default_child_signal&) = delete;
  ~default_child_signal() {
    if (changed) sigaction(SIGCHLD, &saved, nullptr);
  }
};

int exit_status_of(int status) {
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
    if (pid <= 0) return;
    int status = 0;
    pid_t reaped = -1;
    do {
      reaped = waitpid(pid, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    exit_status = reaped == pid ? exit_status_of(status) : -1;
    pid = -1;
  }
  /// Whether it has ended (and is reaped); false while it runs.
  bool has_ended() {
    if (pid <= 0) return true;
    int status = 0;
    const pid_t reaped = waitpid(pid, &status, WNOHANG);
    if (reaped == 0 || (reaped < 0 && errno == EINTR)) return false;
    exit_status = reaped == pid ? exit_status_of(status) : -1;
    pid = -1;
    return true;
  }
};

// A descriptor that becomes readable when the process ends; -1 where the system has none,
// and then the child is looked at every tenth of a second instead.
int process_descriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

enum class read_outcome { got_bytes, nothing_waiting, closed };

// One read from the non-blocking `fd`; of what comes, only what fits under `limit` is kept.
read_outcome read_once(int fd, program_result& result, size_t limit) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return read_outcome::got_bytes;
  if (n < 0 && errno == EAGAIN) return read_outcome::nothing_waiting;
  if (n <= 0) return read_outcome::closed;
  const size_t room = limit - std::min(limit, result.out.size());
  const size_t count = static_cast<size_t>(n);
  result.out.append(buffer, std::min(count, room));
  if (count > room) result.out_cut = true;
  return read_outcome::got_bytes;
}

// Takes what the pipe held when the program ended: no more reads than its capacity needs, so
// that a child left behind that goes on writing cannot keep us here.
void drain(int fd, program_result& result, size_t limit) {
  const int capacity = std::max(fcntl(fd, F_GETPIPE_SZ), 0);
  for (int reads = capacity / 65536 + 2;
       reads > 0 && read_once(fd, result, limit) == read_outcome::got_bytes; --reads) {
  }
}

// Reads the program's output until the pipe closes or the program has ended, whichever
// comes first; the child is reaped in either case.
void read_while_running(int fd, child_process& child, program_result& result, size_t limit) {
  const owned_fd ended(process_descriptor(child.pid));
  for (;;) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {ended.fd, POLLIN, 0}};
    const int ready = poll(fds, ended.fd >= 0 ? 2 : 1, ended.fd >= 0 ? -1 : 100);
    if (ready < 0 && errno != EINTR) return;
    if (ready > 0 && fds[0].revents != 0 && read_once(fd, result, limit) == read_outcome::closed) {
      return;
    }
    if (child.has_ended()) {
      drain(fd, result, limit);
      return;
    }
  }
}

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

std::optional<program_result> run_program(const std::vector<std::string>& argv, size_t kept_limit) {
  if (argv.empty()) return std::nullopt;
  std::vector<char*> words = c_words(argv);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  // Set before the child exists and put back only after it has been reaped.
  const default_child_signal child_signal;
  // Declared before the pipe's ends, so that it waits only after they have been closed.
  child_process child;
  owned_fd read_end(ends[0]);
  owned_fd write_end(ends[1]);
  // Only our end: the program's writes block as usual.
  if (fcntl(read_end.fd, F_SETFL, O_NONBLOCK) != 0) return std::nullopt;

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
  read_while_running(read_end.fd, child, result, kept_limit);
  read_end.close_now();
  child.wait_now();
  result.exit_status = child.exit_status;
  return result;
}

}  // namespace tinyfd_internal
