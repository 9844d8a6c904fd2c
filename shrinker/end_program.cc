// The end of every run.
#include "end_program.h"

#include <cstdlib>

#include "binary_files.h"

void end_program() {
  close_all_files();
  std::exit(0);
}
