// Per-frame engine paths allocate nothing once a scene is warm: frame lists, fixed steps,
// timers, routine resumption and the GUI passes.
#include <gtest/gtest.h>

#include "support/alloc_counter.h"
#include "support/harness.h"

namespace {

class Busy : public zep::Behaviour {
  ZEP_COMPONENT(Busy)
 public:
  int n = 0;
  void start() override {
    invokeRepeating(
        "tick", [this] { ++n; }, 0.1f, 0.1f);
    startRoutine(loop());
  }
  void fixedUpdate() override { ++n; }
  void update() override {
    transform().setLocalPosition(transform().localPosition() + glm::vec3(0.01f));
  }
  void lateUpdate() override { ++n; }
  zep::Routine loop() {
    for (;;) {
      co_await zep::NextFrame();
      co_await zep::WaitSeconds(0.05f);
      co_await zep::EndOfFrame();
    }
  }
};
ZEP_REGISTER(Busy, "TestBusy") {}

TEST(FrameAllocations, AWarmSceneRunsFramesWithoutAllocating) {
  zep::test::Harness h;
  for (int i = 0; i < 50; ++i) h.app().createObject("Busy").addComponent<Busy>();
  h.frame(30);  // warm-up: starts, first timers and routines, vectors at their sizes
  zep::test::AllocationCount count;
  h.frame(120);
  EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
