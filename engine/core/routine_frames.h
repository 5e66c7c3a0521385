// The recycled blocks the routine frames of one World come from (see routine.h): freed
// frames are kept on free lists by size class and handed out again, so warm per-frame work
// that starts routines allocates nothing. Each World has its own, so two Apps in one
// process never share one.
#pragma once

#include <cstddef>

namespace zep {

class RoutineFramePool {
 public:
  RoutineFramePool() = default;
  ~RoutineFramePool();
  RoutineFramePool(const RoutineFramePool&) = delete;
  RoutineFramePool& operator=(const RoutineFramePool&) = delete;

  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kClasses = 32;  // blocks up to 2 KiB are kept

  // A block of at least `bytes`; from the free list of its class when one is there.
  void* take(std::size_t bytes);
  // Back onto its class's free list (a block too large for any class goes to the heap).
  void give(void* block, std::size_t bytes) noexcept;
  // Blocks waiting on the free lists.
  std::size_t kept() const;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  FreeBlock* free_[kClasses] = {};
};

}  // namespace zep
