// The replaced allocation functions. They take their memory from malloc, so that the
// address sanitizer still watches every block.
#include "allocation_faults.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::size_t failing_size = SIZE_MAX;  // allocations of this size or more fail

void* allocate(std::size_t size) {
  if (size >= failing_size) throw std::bad_alloc();
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
  if (size >= failing_size) throw std::bad_alloc();
  std::size_t bytes = static_cast<std::size_t>(alignment);
  if (bytes < sizeof(void*)) bytes = sizeof(void*);
  void* block = nullptr;
  if (posix_memalign(&block, bytes, size == 0 ? 1 : size) != 0) throw std::bad_alloc();
  return block;
}

template <class Allocate>
void* allocate_or_null(Allocate allocate_block) noexcept {
  try {
    return allocate_block();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

namespace allocation_faults {

void fail_from(std::size_t size) {
  failing_size = size;
}

void fail_all() {
  failing_size = 0;
}

void allow_all() {
  failing_size = SIZE_MAX;
}

}  // namespace allocation_faults

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate_or_null([&] { return allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate_or_null([&] { return allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate_aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate_aligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate_or_null([&] { return allocate_aligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate_or_null([&] { return allocate_aligned(size, alignment); });
}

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
