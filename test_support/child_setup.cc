// Pieces for running a child process by hand.
#include "child_setup.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <stdexcept>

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

}  // namespace test_support
