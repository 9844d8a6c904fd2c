// Terminal prompts: written to and read from /dev/tty, one byte at a time, so that whatever
// was typed after the answer line stays for the next reader.
#include "terminal_prompt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tinyfd_internal {
namespace {

// Control bytes (and C1 controls encoded in UTF-8) become "?", so that no title or text can
// move the cursor or send the terminal commands; line feeds and tabs are kept.
std::string shown_on_terminal(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool c1_control = byte == 0xC2 && i + 1 < text.size() &&
                            static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                            static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c1_control) {
      shown.push_back('?');
      ++i;
    } else if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
      shown.push_back('?');
    } else {
      shown.push_back(text[i]);
    }
  }
  return shown;
}

void append_line(std::string& prompt, std::string_view text) {
  if (text.empty()) return;
  prompt.append(shown_on_terminal(text)).push_back('\n');
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

// Reads up to the next line feed; false when input ended (or failed) before one came.
bool read_line(int fd, std::string& line) {
  for (;;) {
    char byte = 0;
    const ssize_t n = read(fd, &byte, 1);
    if (n == 1) {
      if (byte == '\n') return true;
      line.push_back(byte);
    } else if (n == 0 || errno != EINTR) {
      return false;
    }
  }
}

}  // namespace

std::optional<std::string> ask_on_terminal(std::string_view prompt) {
  const int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::string line;
  if (write_all(fd, prompt) && !read_line(fd, line)) {
    // Input ended without a line feed; end the prompt's line so that later output starts on
    // a line of its own. What was typed before the end counts as nothing.
    line.clear();
    write_all(fd, "\n");
  }
  close(fd);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string message_prompt(std::string_view title, std::string_view text, bool yes_no) {
  std::string prompt;
  append_line(prompt, title);
  append_line(prompt, text);
  prompt.append(yes_no ? "[y/n] " : "[Enter] ");
  return prompt;
}

std::string open_file_prompt(std::string_view title, bool multiple) {
  std::string prompt;
  append_line(prompt, title);
  prompt.append(multiple ? "Paths of the files to open, separated by \"|\" (empty line cancels): "
                         : "Path of the file to open (empty line cancels): ");
  return prompt;
}

bool means_yes(std::string_view reply) {
  return !reply.empty() && (reply.front() == 'y' || reply.front() == 'Y');
}

}  // namespace tinyfd_internal
