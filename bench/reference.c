/* Reference for the conversion benchmark: the same conversion and console lines as the tool,
 * with only the floor of system calls per file: stat, two opens, one read, one write, two
 * closes and six console writes.
 * Usage: reference ROWS COLUMNS REPLACED REPLACEMENT ODD_ONLY PATH... */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { max_raster = 64 * 1024, max_path = 4096 };

/* Copies `length` bytes of `text` to `to` from offset `at`; gives the offset after them. */
static size_t append(char* to, size_t at, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) to[at + i] = text[i];
  return at + length;
}

static void print_text(const char* text) {
  char line[max_path + 1];
  const size_t length = append(line, 0, text, strlen(text));
  line[length] = '\n';
  if (write(1, line, length + 1) < 0) exit(1);
}

/* The text before the last "." when it is the third byte or later, then "s2.BIN". */
static int output_path_for(const char* path, char* output, size_t size) {
  const char* dot = strrchr(path, '.');
  const size_t kept = dot != NULL && dot - path >= 2 ? (size_t)(dot - path) : strlen(path);
  if (kept + sizeof "s2.BIN" > size) return -1;
  output[append(output, append(output, 0, path, kept), "s2.BIN", 6)] = '\0';
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 6) return 2;
  const size_t rows = strtoul(argv[1], NULL, 10), columns = strtoul(argv[2], NULL, 10);
  const unsigned char replaced = (unsigned char)atoi(argv[3]);
  const unsigned char replacement = (unsigned char)atoi(argv[4]);
  const int odd_only = atoi(argv[5]);
  const size_t raster_size = rows * columns;
  if (raster_size > max_raster) return 2;
  static unsigned char raster[max_raster], kept[max_raster];
  char output[max_path];

  for (int n = 6; n < argc; ++n) {
    const char* input = argv[n];
    struct stat status;
    if (stat(input, &status) != 0 || !S_ISREG(status.st_mode) ||
        output_path_for(input, output, sizeof output) != 0) {
      print_text("");
      continue;
    }
    const int input_fd = open(input, O_RDONLY | O_CLOEXEC);
    const int output_fd = open(output, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    print_text("");
    print_text("Writing: ");
    print_text(output);
    print_text("");
    print_text(" WRITING IMAGE DATA");
    const ssize_t got = input_fd < 0 ? 0 : read(input_fd, raster, raster_size);
    for (size_t i = got > 0 ? (size_t)got : 0; i < raster_size; ++i) raster[i] = 0;
    /* Only the kept positions are visited: every other row and column, or all. */
    const size_t step = odd_only ? 2 : 1;
    size_t written = 0;
    for (size_t row = 0; row < rows; row += step) {
      for (size_t column = 0; column < columns; column += step) {
        const unsigned char pixel = raster[row * columns + column];
        kept[written++] = pixel == replaced ? replacement : pixel;
      }
    }
    if (output_fd >= 0 && write(output_fd, kept, written) != (ssize_t)written) return 1;
    if (output_fd >= 0) close(output_fd);
    if (input_fd >= 0) close(input_fd);
    print_text(" CONVERSION COMPLETE");
  }
  return 0;
}
