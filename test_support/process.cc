// Fork-and-exec runner for tests; both output pipes are drained together so that a chatty
// program cannot block on a full pipe.
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <stdexcept>

#include "child_setup.h"

namespace test_support {

run_result run(const run_options& options) {
  std::vector<char*> argv = c_strings(options.argv);
  std::vector<char*> envp = c_strings(options.env);
  std::vector<char*> no_words{nullptr};
  const char* path = options.argv.at(0).c_str();
  const char* cwd = options.cwd.empty() ? nullptr : options.cwd.c_str();

  const int in = input_pipe(options.stdin_text);
  int out[2], err[2];
  make_pipe(out);
  make_pipe(err);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setsid();
    if (cwd != nullptr && chdir(cwd) != 0) _exit(126);
    // Leaves the program started in a directory that no longer exists.
    if (cwd != nullptr && options.remove_cwd_before_exec && rmdir(cwd) != 0) _exit(125);
    dup2(in, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (options.in_child) options.in_child();
    execve(path, options.no_words ? no_words.data() : argv.data(), envp.data());
    _exit(127);
  }
  close(in);
  close(out[1]);
  close(err[1]);

  run_result result;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_outputs = 2;
  while (open_outputs > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_outputs;
      }
    }
  }

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

std::vector<std::string> as_nobody(std::vector<std::string> argv) {
  std::vector<std::string> wrapped{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                   "--clear-groups", "--"};
  wrapped.insert(wrapped.end(), argv.begin(), argv.end());
  return wrapped;
}

std::vector<std::string> desktop_env(const std::string& bin_dir) {
  return {"PATH=" + bin_dir, "DISPLAY=:99", "HOME=/tmp", "LANG=C.UTF-8"};
}

std::vector<std::string> bare_env() {
  return {"PATH=/nonexistent", "HOME=/tmp", "LANG=C.UTF-8"};
}

}  // namespace test_support
