// Console lines on standard output, written straight to the descriptor: a line goes out in
// one call and needs no buffer, and a line the system refuses (a closed pipe, a full disk) is
// dropped, never left behind to come out later.
#include "console.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

void print_line(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  char line_feed = '\n';
  iovec pieces[2] = {{const_cast<char*>(text.data()), text.size()}, {&line_feed, 1}};
  iovec* next = pieces;
  int left = 2;
  while (left > 0) {
    const ssize_t n = writev(STDOUT_FILENO, next, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // A short write: go on after the bytes that went out.
    auto done = static_cast<std::size_t>(n);
    while (left > 0 && done >= next->iov_len) {
      done -= next->iov_len;
      ++next;
      --left;
    }
    if (left > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + done;
      next->iov_len -= done;
    }
  }
}
