// Calls one entry point of the dialog library with arguments from its own command line and
// prints the answer, so that tests can run the library in an environment of their choosing.
//
//   tinyfd_probe [--leak-fd] [--odd-signals] message TITLE TEXT TYPE ICON DEFAULT_BUTTON
//   tinyfd_probe [--leak-fd] [--odd-signals] open TITLE DEFAULT MULTIPLE DESCRIPTION COUNT
//                [PATTERN...]
//
// A text word is "null" for NULL, or ":" followed by the text. With no PATTERN words the
// pattern array is NULL. --leak-fd first opens a descriptor without close-on-exec.
// --odd-signals first ignores SIGCHLD, SIGPIPE and SIGINT and blocks SIGTERM and SIGUSR1, as
// a parent may leave them, and afterwards checks that SIGCHLD is still ignored (status 4 if
// not). Prints "answer: N", "answer: NULL" or "answer: [TEXT]" and a line feed.
#include <fcntl.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tinyfiledialogs.h"

namespace {

int usage() {
  std::fputs("usage: tinyfd_probe [--leak-fd] message|open ARGUMENTS...\n", stderr);
  return 2;
}

// The C string a text word stands for; `valid` turns false for a malformed word.
const char* text_of(const char* word, bool& valid) {
  if (std::strcmp(word, "null") == 0) return nullptr;
  if (word[0] != ':') valid = false;
  return word + 1;
}

int show_message(char** words) {
  bool valid = true;
  const char* title = text_of(words[0], valid);
  const char* text = text_of(words[1], valid);
  const char* type = text_of(words[2], valid);
  const char* icon = text_of(words[3], valid);
  if (!valid) return usage();
  const int answer = tinyfd_messageBox(title, text, type, icon, std::atoi(words[4]));
  std::printf("answer: %d\n", answer);
  return 0;
}

int show_open_file(char** words, int count) {
  bool valid = true;
  const char* title = text_of(words[0], valid);
  const char* default_path = text_of(words[1], valid);
  const int multiple = std::atoi(words[2]);
  const char* description = text_of(words[3], valid);
  const int pattern_count = std::atoi(words[4]);
  std::vector<const char*> patterns;
  for (int i = 5; i < count; ++i) patterns.push_back(text_of(words[i], valid));
  if (!valid) return usage();
  const char* answer =
      tinyfd_openFileDialog(title, default_path, pattern_count,
                            patterns.empty() ? nullptr : patterns.data(), description, multiple);
  if (answer == nullptr) {
    std::fputs("answer: NULL\n", stdout);
  } else {
    const std::string line = std::string("answer: [") + answer + "]\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}

bool set_odd_signals() {
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGUSR1);
  return signal(SIGCHLD, SIG_IGN) != SIG_ERR && signal(SIGPIPE, SIG_IGN) != SIG_ERR &&
         signal(SIGINT, SIG_IGN) != SIG_ERR && sigprocmask(SIG_BLOCK, &blocked, nullptr) == 0;
}

bool sigchld_ignored() {
  struct sigaction current {};
  return sigaction(SIGCHLD, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

int call_entry_point(const char* name, char** words, int count) {
  if (std::strcmp(name, "message") == 0 && count == 5) return show_message(words);
  if (std::strcmp(name, "open") == 0 && count >= 5) return show_open_file(words, count);
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  if (first < argc && std::strcmp(argv[first], "--leak-fd") == 0) {
    // Deliberately without O_CLOEXEC: the library must keep it from the dialog program.
    if (open("/dev/null", O_RDONLY) < 0) return 3;
    ++first;
  }
  const bool odd_signals = first < argc && std::strcmp(argv[first], "--odd-signals") == 0;
  if (odd_signals) {
    if (!set_odd_signals()) return 3;
    ++first;
  }
  if (first >= argc) return usage();
  const int status = call_entry_point(argv[first], argv + first + 1, argc - first - 1);
  if (odd_signals && !sigchld_ignored()) return 4;
  return status;
}
