// Memory that runs out on purpose: this test program replaces the global allocation
// functions, and every allocation of at least a chosen size then fails with std::bad_alloc.
#pragma once

#include <cstddef>

namespace allocation_faults {

/// From now on every allocation of `size` bytes or more fails.
void fail_from(std::size_t size);

/// From now on every allocation fails.
void fail_all();

/// From now on every allocation succeeds again (as far as memory lasts).
void allow_all();

}  // namespace allocation_faults
