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

std::vector<char*> c_strings(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

void make_pipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// All of the text goes in before the child starts: a write after its start could meet a pipe
// the child has already closed, and that SIGPIPE would end the whole test program.
int input_pipe(std::string_view text) {
  int ends[2];
  make_pipe(ends);
  const auto fail = [&](const char* why) {
    close(ends[0]);
    close(ends[1]);
    throw std::runtime_error(why);
  };
  const int capacity = fcntl(ends[1], F_GETPIPE_SZ);
  const bool fits = capacity >= 0 && text.size() <= static_cast<std::size_t>(capacity);
  if (!fits &&
      (text.size() > INT_MAX || fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(text.size())) < 0)) {
    fail("standard input text larger than a pipe can hold");
  }
  while (!text.empty()) {
    const ssize_t n = write(ends[1], text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("cannot fill the standard input pipe");
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  close(ends[1]);
  return ends[0];
}

int drain_and_wait(pid_t pid, std::vector<output_sink> outputs) {
  std::vector<pollfd> fds;
  fds.reserve(outputs.size());
  for (const output_sink& output : outputs) fds.push_back({output.fd, POLLIN, 0});
  size_t open_outputs = fds.size();
  while (open_outputs > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        outputs[i].text->append(buffer, static_cast<size_t>(n));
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
  return status;
}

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
    execve(path, options.no_words ? no_words.data() : argv.data(), envp.data());
    _exit(127);
  }
  close(in);
  close(out[1]);
  close(err[1]);

  run_result result;
  const int status = drain_and_wait(pid, {{out[0], &result.out}, {err[0], &result.err}});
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
