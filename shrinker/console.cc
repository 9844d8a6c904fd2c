// Console lines on standard output.
#include "console.h"

#include <cstdio>

void print_line(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
