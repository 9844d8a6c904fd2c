// The end of a run that ran out of memory: the "Critical Error #" box of the store that could
// not grow, then the end with status 0.
#pragma once

/// From now on every allocation that finds no memory ends the run through
/// report_out_of_memory instead of throwing: at the lowest limits not even the exception
/// could be allocated.
void report_failed_allocations();

/// Shows the "Critical Error #" box of the current store (store_scope), then ends the run
/// through end_program. Shows no box when the store is the error box's, or when the box
/// itself finds no memory.
[[noreturn]] void report_out_of_memory();
