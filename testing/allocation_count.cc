/*
 * Keeps three process-wide totals, which the replaced malloc family and operator new and delete
 * raise before glibc does the work. An AllocationCount copies the totals when it is built and
 * later reports the differences, so counts may overlap and nothing is ever reset. What other
 * threads allocate in the meantime is counted too. Where the replacements are compiled out, the
 * totals stay at zero and so do the differences.
 */
#include "testing/allocation_count.h"

#include <atomic>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TESTING_FOREIGN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESTING_FOREIGN_ALLOCATOR 1
#endif

#if defined(__GLIBC__) && !defined(TESTING_FOREIGN_ALLOCATOR)
// __GLIBC__ comes from the C library's headers, so this test has to follow the includes.
#define TESTING_COUNTS_ALLOCATIONS 1
#endif

namespace {

// Constant-initialised, so the totals are valid even for a malloc that runs before any dynamic
// initialisation.
std::atomic<long> allocation_total{0};
std::atomic<long> release_total{0};
std::atomic<long> new_total{0};

}  // namespace

#if TESTING_COUNTS_ALLOCATIONS

// glibc's own allocator under its internal names. Everything below hands the
// work to it, so that blocks from any entry point may be released through any
// other, and only counts.
// These are the C library's own names, reserved to it, and its declarations
// name the parameters with reserved names too.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-inconsistent-declaration-parameter-name)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) noexcept {
  // Relaxed order is enough for a bare tally that guards no other memory. The request is counted
  // before its outcome is known, so a failed one counts too.
  allocation_total.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  allocation_total.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  // A null block makes realloc a malloc; a size of 0 with a block, a free.
  if (block == nullptr) allocation_total.fetch_add(1, std::memory_order_relaxed);
  // Resizing a block to a nonzero size counts as neither, even if the block moves: malloc, realloc
  // to a larger size and free give 1 allocation and 1 release.
  if (block != nullptr && size == 0)
    release_total.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(block, size);
}

void free(void* block) noexcept {
  if (block != nullptr) release_total.fetch_add(1, std::memory_order_relaxed);
  __libc_free(block);
}
}
// NOLINTEND(bugprone-reserved-identifier,readability-inconsistent-declaration-parameter-name)

namespace {

// Calls glibc directly, not the malloc above, which would count the same block twice. One new thus
// adds 1 to both totals.
void* allocate(std::size_t size, std::size_t alignment) {
  new_total.fetch_add(1, std::memory_order_relaxed);
  allocation_total.fetch_add(1, std::memory_order_relaxed);
  // operator new must return a non-null pointer even for 0 bytes, while the C standard lets
  // malloc(0) return null.
  if (size == 0) size = 1;
  // The plain forms pass alignment 0 and so take the malloc branch; only a stricter alignment than
  // the default needs memalign.
  void* const block = alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__
                          ? __libc_malloc(size)
                          : __libc_memalign(alignment, size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void release(void* block) noexcept {
  if (block != nullptr) release_total.fetch_add(1, std::memory_order_relaxed);
  __libc_free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size, 0);
}
void* operator new[](std::size_t size) {
  return allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // An exception leaving a noexcept function would end the program, so failure becomes null here.
  try {
    return allocate(size, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* block) noexcept {
  release(block);
}
void operator delete[](void* block) noexcept {
  release(block);
}
// The size is not needed: the allocator finds it from the block itself.
void operator delete(void* block, std::size_t) noexcept {
  release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  release(block);
}

#endif  // TESTING_COUNTS_ALLOCATIONS

namespace test_support {

#if TESTING_COUNTS_ALLOCATIONS
const bool AllocationCount::available = true;
#else
const bool AllocationCount::available = false;
#endif

AllocationCount::AllocationCount()
    : allocations_at_start_(allocation_total.load()),
      releases_at_start_(release_total.load()),
      news_at_start_(new_total.load()) {}

long AllocationCount::allocations() const {
  return allocation_total.load() - allocations_at_start_;
}
// Includes blocks obtained before this count began, so releases can exceed allocations.
long AllocationCount::releases() const {
  return release_total.load() - releases_at_start_;
}
long AllocationCount::news() const {
  return new_total.load() - news_at_start_;
}

}  // namespace test_support
