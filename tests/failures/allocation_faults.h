// Memory that runs out on purpose: this test program replaces the global allocation
// functions, and every allocation of at least a chosen size then fails as one that finds no
// memory: the new-handler runs, and without one std::bad_alloc is thrown.
#pragma once

#include <cstddef>

namespace allocation_faults {

/// From now on every allocation of `size` bytes or more fails.
void fail_from(std::size_t size);

/// From now on every allocation fails, and so does a getcwd that is to allocate its text.
void fail_all();

/// From now on every allocation succeeds again (as far as memory lasts).
void allow_all();

}  // namespace allocation_faults
