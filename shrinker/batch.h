// The spine of the tool: start-up, the walk over the file list and the completion box.
#pragma once

#include <cstddef>
#include <string>

#include "conversion_parameters.h"

/// Makes sure descriptors 0 to 2 are open, turns refused writes from signals into errors and
/// failed allocations into the out-of-memory report, takes over the command line, records the
/// start directory and moves into the executable's directory, then runs the batch; never
/// returns.
[[noreturn]] void run_shrinker(int argc, const char* const* argv,
                               const conversion_parameters& parameters);

/// Records the working directory as the start directory (raising 51, or 7 when memory for
/// it is missing), then moves into the directory that holds the executable, unreported.
void start_up();

/// The batch, from the first step to the end; never returns.
[[noreturn]] void shrinker_main(const conversion_parameters& parameters);

/// One blank followed by the decimal digits of n.
std::string count_text(std::size_t n);

/// The working directory recorded at start; empty when it could not be determined.
std::string start_directory();
