// Counts heap allocations made by this thread while a scope is open, to check that
// per-frame paths allocate nothing:
//
//   zep::test::AllocationCount count;
//   h.frame(100);
//   EXPECT_EQ(count.allocations(), 0u);
//
// The test programs replace the global operator new with a counting one (alloc_counter.cpp
// in the support library); outside a counting scope it only forwards to malloc.
#pragma once

#include <cstddef>

namespace zep::test {

class AllocationCount {
 public:
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;
  std::size_t allocations() const;

 private:
  std::size_t start_;
  bool wasCounting_;
};

}  // namespace zep::test
