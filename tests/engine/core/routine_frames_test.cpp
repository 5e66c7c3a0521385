// Routine frames are recycled: a component that starts a short routine every physics step
// (a delayed action per step) allocates nothing once the pool and the scheduler are warm.
#include <gtest/gtest.h>

#include "support/alloc_counter.h"
#include "support/harness.h"

namespace {

class Delayer : public zep::Behaviour {
  ZEP_COMPONENT(Delayer)
 public:
  int done = 0;
  void fixedUpdate() override { startRoutine(later(0.3f)); }
  zep::Routine later(float s) {
    co_await zep::WaitSeconds{s};
    ++done;
  }
};
ZEP_REGISTER(Delayer, "TestDelayer") {}

TEST(RoutineFrames, ARoutinePerStepAllocatesNothingOnceWarm) {
  zep::test::Harness h;
  auto& d = h.app().createObject("Delayer").addComponent<Delayer>();
  h.frame(60);  // one second: routines start and finish at a steady rate
  const int before = d.done;
  zep::test::AllocationCount count;
  h.frame(120);
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_NEAR(d.done - before, 100, 2);  // 50 steps a second, each routine finished
}

TEST(RoutineFrames, EachAppRecyclesItsOwnFrames) {
  // Two Apps side by side: the frames one App's routines free go back to that App's pool
  // and are handed out only there.
  zep::test::Harness a, b;
  auto& da = a.app().createObject("Delayer").addComponent<Delayer>();
  a.frame(60);
  const size_t keptByA = a.app().routineFrames().kept();
  EXPECT_GT(keptByA, 0u);
  EXPECT_EQ(b.app().routineFrames().kept(), 0u);

  auto& db = b.app().createObject("Delayer").addComponent<Delayer>();
  b.frame(60);
  EXPECT_GT(b.app().routineFrames().kept(), 0u);
  EXPECT_EQ(a.app().routineFrames().kept(), keptByA);
  zep::test::AllocationCount count;
  for (int i = 0; i < 60; ++i) {
    a.frame();
    b.frame();
  }
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_GT(da.done, 0);
  EXPECT_GT(db.done, 0);
}

}  // namespace
