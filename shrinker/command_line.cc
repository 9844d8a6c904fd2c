// The command-line words, kept for the whole run.
#include "command_line.h"

#include <string>
#include <vector>

#include "memory_store.h"

namespace {

// argument_text and argument_at hand out views into these two, so changing either can invalidate
// views already given.
std::vector<std::string> words;
std::string joined_arguments;

}  // namespace

void take_command_line(int argc, const char* const* argv) {
  const store_scope store(memory_store::command_line);
  words.assign(argv, argv + argc);
  joined_arguments.clear();
  for (int n = 1; n < argc; ++n) {
    // Testing n, not whether the text is empty, keeps the blank after an empty first word: "" and
    // "a" give " a".
    if (n > 1) joined_arguments += ' ';
    joined_arguments += words[n];
  }
}

int argument_count() {
  // With argc 0 not even word 0 exists, and the subtraction alone would give -1.
  return words.empty() ? 0 : static_cast<int>(words.size()) - 1;
}

std::string_view argument_text() {
  return joined_arguments;
}

std::string_view argument_at(int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= words.size()) return {};
  return words[n];
}
