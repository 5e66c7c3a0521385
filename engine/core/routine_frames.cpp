// The pool behind routine frames (see routine.h): freed frames are kept on per-thread free
// lists by size class and handed out again, so warm per-frame work that starts routines
// allocates nothing. Frames larger than the biggest class go straight to the heap.
#include <cstddef>
#include <new>

#include "engine/core/routine.h"

namespace zep {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FreeBlock {
  FreeBlock* next;
};

struct FramePool {
  FreeBlock* free[kClasses] = {};
  ~FramePool() {
    for (FreeBlock*& head : free)
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(static_cast<void*>(head));
        head = next;
      }
  }
};

thread_local FramePool pool;

std::size_t sizeClass(std::size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = sizeClass(size);
  if (c == 0 || c > kClasses) return ::operator new(size);
  if (FreeBlock* block = pool.free[c - 1]) {
    pool.free[c - 1] = block->next;
    return block;
  }
  return ::operator new(c* kGranule);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = sizeClass(size);
  if (c == 0 || c > kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* block = static_cast<FreeBlock*>(frame);
  block->next = pool.free[c - 1];
  pool.free[c - 1] = block;
}

}  // namespace zep
