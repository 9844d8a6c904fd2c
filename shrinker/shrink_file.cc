// The per-file step and the output-name rule.
#include "shrink_file.h"

#include <sys/stat.h>

#include "binary_files.h"
#include "console.h"
#include "convert_image.h"
#include "dialogs.h"
#include "memory_store.h"

// Decides for one path between a conversion and a not-found report. shrink_file asks
// is_regular_file first, which looks at the path in its file-system form, so a directory or a
// named pipe is turned away like a missing file. Only a path that passes gets its output name,
// which is formed from the path text as given and handed with it to convert_image.
bool is_regular_file(std::string_view path) {
  const std::string file_system_path = to_file_system_path(path);
  struct stat status {};
  return stat(file_system_path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string output_path_for(std::string_view path) {
  // 75 to 84: only a last "." at the third byte or later (index 2 from 0) cuts the path.
  const std::size_t dot = path.rfind('.');
  const std::string_view kept =
      dot != std::string_view::npos && dot >= 2 ? path.substr(0, dot) : path;
  const store_scope store(memory_store::output_path);
  std::string output_path;
  output_path.reserve(kept.size() + output_suffix.size());
  return output_path.append(kept).append(output_suffix);
}

void shrink_file(std::string_view path, const conversion_parameters& parameters) {
  if (!is_regular_file(path)) {  // 66
    std::string text;
    {
      const store_scope store(memory_store::not_found_text);
      text = std::string(path) + " NOT FOUND!";
    }
    show_message("NOT FOUND", text, "error");  // 67
    print_line("");                            // 68
    return;                                    // 69, 91
  }
  const std::string output_path = output_path_for(path);  // 73 to 84
  convert_image(path, output_path, parameters);           // 89
}
