// The spine of the tool: start-up, the walk over the file list, the completion box and
// the one way every run ends.
#pragma once

#include <cstddef>
#include <string>

#include "conversion_parameters.h"

/// Takes over the command line, records the start directory and moves into the
/// executable's directory, then runs the batch; never returns.
[[noreturn]] void run_shrinker(int argc, const char* const* argv,
                               const conversion_parameters& parameters);

/// Records the working directory as the start directory (raising 51, or 7 when memory for
/// it is missing), then moves into the directory that holds the executable, unreported.
void start_up();

/// The batch, from the first step to the end; never returns.
[[noreturn]] void shrinker_main(const conversion_parameters& parameters);

/// Closes every open file, keeping all that was written, and ends with status 0.
[[noreturn]] void end_program();

/// One blank followed by the decimal digits of n.
std::string count_text(std::size_t n);

/// The working directory recorded at start; empty when it could not be determined.
std::string start_directory();
