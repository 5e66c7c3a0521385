// Routine frames: a frame starts with a small header naming the pool it came from (none for
// a routine that is not a component's member, whose frame comes from the heap), so it goes
// back to that pool whichever App's frame ends it.
#include "engine/core/routine_frames.h"

#include <new>

#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace zep {

namespace {

struct alignas(std::max_align_t) FrameHeader {
  RoutineFramePool* pool;
};
constexpr std::size_t kHeader = sizeof(FrameHeader);

std::size_t sizeClass(std::size_t size) {
  return (size + RoutineFramePool::kGranule - 1) / RoutineFramePool::kGranule;
}

}  // namespace

RoutineFramePool::~RoutineFramePool() {
  for (FreeBlock*& head : free_)
    while (head) {
      FreeBlock* next = head->next;
      ::operator delete(static_cast<void*>(head));
      head = next;
    }
}

void* RoutineFramePool::take(std::size_t bytes) {
  const std::size_t c = sizeClass(bytes);
  if (c == 0 || c > kClasses) return ::operator new(bytes);
  if (FreeBlock* block = free_[c - 1]) {
    free_[c - 1] = block->next;
    return block;
  }
  return ::operator new(c* kGranule);
}

void RoutineFramePool::give(void* block, std::size_t bytes) noexcept {
  const std::size_t c = sizeClass(bytes);
  if (c == 0 || c > kClasses) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = free_[c - 1];
  free_[c - 1] = b;
}

std::size_t RoutineFramePool::kept() const {
  std::size_t n = 0;
  for (const FreeBlock* head : free_)
    for (const FreeBlock* b = head; b; b = b->next) ++n;
  return n;
}

RoutineFramePool* Routine::promise_type::poolOf(const Component& owner) {
  return owner.object_ ? &owner.object_->world().routineFrames() : nullptr;
}

void* Routine::promise_type::allocate(std::size_t size, RoutineFramePool* pool) {
  const std::size_t bytes = size + kHeader;
  void* block = pool ? pool->take(bytes) : ::operator new(bytes);
  static_cast<FrameHeader*>(block)->pool = pool;
  return static_cast<char*>(block) + kHeader;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  void* block = static_cast<char*>(frame) - kHeader;
  RoutineFramePool* pool = static_cast<FrameHeader*>(block)->pool;
  if (pool)
    pool->give(block, size + kHeader);
  else
    ::operator delete(block);
}

}  // namespace zep
