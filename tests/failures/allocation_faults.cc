// The replaced allocation functions. They take their memory from malloc, so that the
// address sanitizer still watches every block.
#include "allocation_faults.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// One plain variable for the whole process, without locking: change it only while no other thread
// allocates.
std::size_t failing_size = SIZE_MAX;  // allocations of this size or more fail

/// The block, or null when it fails on purpose or for want of memory.
void* block_of(std::size_t size) noexcept {
  // After `fail_from(1000)` a request for 999 bytes still succeeds and one for 1000 fails.
  if (size >= failing_size) return nullptr;
  // `malloc(0)` may return null, which `or_bad_alloc` would take for a failure, while `operator
  // new` must return a real address even for size 0.
  return std::malloc(size == 0 ? 1 : size);
}

void* aligned_block_of(std::size_t size, std::align_val_t alignment) noexcept {
  if (size >= failing_size) return nullptr;
  // `posix_memalign` wants a multiple of the pointer size: with 8-byte pointers an alignment of 4
  // is raised to 8, and 64 stays as it is.
  const std::size_t bytes = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  void* block = nullptr;
  return posix_memalign(&block, bytes, size == 0 ? 1 : size) == 0 ? block : nullptr;
}

// Throws at once, without calling an installed new-handler first.
void* or_bad_alloc(void* block) {
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

namespace allocation_faults {

void fail_from(std::size_t size) {
  failing_size = size;
}

// No size is below 0, so even an empty allocation fails. This lasts until `allow_all` or
// `fail_from`, so end it before running code that needs memory, such as test assertions.
void fail_all() {
  failing_size = 0;
}

void allow_all() {
  failing_size = SIZE_MAX;
}

}  // namespace allocation_faults

// Replaces the operator for the whole program, the standard library's containers and strings
// included.
void* operator new(std::size_t size) {
  return or_bad_alloc(block_of(size));
}
void* operator new[](std::size_t size) {
  return or_bad_alloc(block_of(size));
}
// The nothrow forms hand the null to the caller, which has to check for it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return block_of(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return block_of(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return or_bad_alloc(aligned_block_of(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return or_bad_alloc(aligned_block_of(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return aligned_block_of(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return aligned_block_of(size, alignment);
}

// `free` takes blocks from both `malloc` and `posix_memalign`, and ignores null, so every form of
// delete can be the same; size and alignment are not needed.
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
// A new-expression calls the nothrow forms of delete itself, when a constructor throws after a
// nothrow allocation.
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}
