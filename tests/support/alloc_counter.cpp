/*
 * Replaces the global operator new and delete so that heap allocations can be counted per thread.
 * Each new form here adds to a thread-local count while that thread's flag is on, then takes
 * memory from malloc or aligned_alloc, which lets each delete form be a plain free. An
 * AllocationCount scope turns the flag on and reports how far the count has grown since it opened.
 */
#include "support/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool counting = false;
thread_local std::size_t count = 0;

void* allocate(std::size_t size) {
  if (counting) ++count;
  // malloc(0) may return null, which would read as a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* allocateAligned(std::size_t size, std::align_val_t align) {
  if (counting) ++count;
  std::size_t a = static_cast<std::size_t>(align);
  // Rounds up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at 16 become 32.
  // Zero stays zero, so the next line asks for one full unit instead.
  std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
// The nothrow forms must come from here too: the library frees what they return with the
// plain delete above, and a sanitizer build reports the mismatch otherwise.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++count;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++count;
  return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace zep::test {

// The count is never reset, so scopes can nest: an inner scope's allocations show in the outer one
// too, and closing it leaves counting on.
AllocationCount::AllocationCount() : start_(count), wasCounting_(counting) { counting = true; }
AllocationCount::~AllocationCount() { counting = wasCounting_; }
std::size_t AllocationCount::allocations() const { return count - start_; }

}  // namespace zep::test
