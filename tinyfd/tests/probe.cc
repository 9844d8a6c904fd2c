// Calls one entry point of the dialog library with arguments from its own command line and
// prints the answer, so that tests can run the library in an environment of their choosing.
//
//   tinyfd_probe [--leak-fd] message TITLE TEXT TYPE ICON DEFAULT_BUTTON
//   tinyfd_probe [--leak-fd] open TITLE DEFAULT MULTIPLE DESCRIPTION COUNT [PATTERN...]
//
// A text word is "null" for NULL, or ":" followed by the text. With no PATTERN words the
// pattern array is NULL. --leak-fd first opens a descriptor without close-on-exec.
// Prints "answer: N", "answer: NULL" or "answer: [TEXT]" and a line feed.
#include <fcntl.h>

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

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  if (first < argc && std::strcmp(argv[first], "--leak-fd") == 0) {
    // Deliberately without O_CLOEXEC: the library must keep it from the dialog program.
    if (open("/dev/null", O_RDONLY) < 0) return 3;
    ++first;
  }
  if (first >= argc) return usage();
  char** words = argv + first + 1;
  const int count = argc - first - 1;
  if (std::strcmp(argv[first], "message") == 0 && count == 5) return show_message(words);
  if (std::strcmp(argv[first], "open") == 0 && count >= 5) return show_open_file(words, count);
  return usage();
}
