// The replaced allocation functions. They take their memory from malloc, so that the
// address sanitizer still watches every block, and call the new-handler as the standard ones
// do. getcwd is replaced too, since it allocates the text of the directory itself.
#include "allocation_faults.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

/// The block that `allocate` gives; while it gives none, the new-handler runs, and without
/// one the allocation throws.
template <class Allocate>
void* allocated(Allocate allocate) {
  while (true) {
    if (void* block = allocate()) return block;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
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

// With every allocation failing, a getcwd that is to allocate the text fails as the system's
// does when memory is short.
extern "C" char* getcwd(char* buffer, std::size_t size) noexcept {
  if (buffer == nullptr && failing_size == 0) {
    errno = ENOMEM;
    return nullptr;
  }
  using getcwd_function = char* (*)(char*, std::size_t);
  static const auto system_getcwd = reinterpret_cast<getcwd_function>(dlsym(RTLD_NEXT, "getcwd"));
  return system_getcwd(buffer, size);
}

void* operator new(std::size_t size) {
  return allocated([=] { return block_of(size); });
}
void* operator new[](std::size_t size) {
  return allocated([=] { return block_of(size); });
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return block_of(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return block_of(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocated([=] { return aligned_block_of(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocated([=] { return aligned_block_of(size, alignment); });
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
