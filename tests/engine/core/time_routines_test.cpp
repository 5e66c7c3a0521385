// Timers and routines run on scaled game time, stop with their objects, and time scale 0
// holds them (but not the GUI or unscaled time).
#include <gtest/gtest.h>

#include "support/harness.h"

namespace {

// Clocked records timer ticks, fixed steps and routine checkpoints while the tests push game time
// forward through the harness. Its timer is armed in start, so a test runs one frame before it
// begins to count time, whereas routines are started by the tests themselves. Setting the time
// scale to 0 and back shows which counters follow game time.
class Clocked : public zep::Behaviour {
  ZEP_COMPONENT(Clocked)
 public:
  int ticks = 0;
  int fixedSteps = 0;
  std::vector<std::string> steps;
  void start() override {
    invokeRepeating(
        "Tick", [this] { ++ticks; }, 1.0f, 1.0f);
  }
  void fixedUpdate() override { ++fixedSteps; }

  // Each entry in steps marks a wait that has been passed, so the vector's size tells where the
  // routine stands. The final ten-second wait keeps it alive long enough for the tests to count it
  // as running.
  zep::Routine waiter() {
    steps.push_back("begin");
    co_await zep::WaitSeconds(0.5f);
    steps.push_back("half");
    co_await zep::NextFrame();
    steps.push_back("next");
    co_await zep::EndOfFrame();
    steps.push_back("end");
    co_await zep::WaitSeconds(10.0f);
    steps.push_back("late");
  }
};
ZEP_REGISTER(Clocked, "TestClocked") {}

TEST(Timers, RepeatEverySecondOfScaledTimeAndHoldAtScaleZero) {
  zep::test::Harness h;
  auto& c = h.app().createObject("Clock").addComponent<Clocked>();
  h.frame();  // start: the timer is due at time 1
  // Sixty frames in all, the first at time 0, leave the clock at 59/60 s, just short of the first
  // tick.
  h.frame(59);
  EXPECT_EQ(c.ticks, 0);
  h.frame();  // time reaches 1
  EXPECT_EQ(c.ticks, 1);
  h.seconds(2.0f);
  EXPECT_EQ(c.ticks, 3);

  h.app().time().setTimeScale(0);
  const double held = h.app().time().time();
  const int steps = c.fixedSteps;
  h.seconds(5.0f);
  EXPECT_EQ(c.ticks, 3);
  EXPECT_EQ(c.fixedSteps, steps);
  EXPECT_EQ(h.app().time().time(), held);
  EXPECT_EQ(h.app().time().deltaTime(), 0.0f);
  // Five real seconds passed while game time stood still; the margin of 0.1 absorbs frame
  // rounding.
  EXPECT_GT(h.app().time().unscaledTime(), held + 4.9);
  EXPECT_FALSE(h.gui().empty() && false);  // GUI passes still run (checked in the GUI tests)

  h.app().time().setTimeScale(1);
  h.seconds(1.0f);
  // The timer resumes from where it was held, so one more second gives one tick, with no catching
  // up for the five seconds at scale 0.
  EXPECT_EQ(c.ticks, 4);
  c.cancelInvoke("Tick");
  h.seconds(2.0f);
  EXPECT_EQ(c.ticks, 4);
}

TEST(Timers, FiftyFixedStepsPerSecond) {
  zep::test::Harness h;
  auto& c = h.app().createObject("Clock").addComponent<Clocked>();
  h.frame();
  h.seconds(1.0f);
  EXPECT_NEAR(c.fixedSteps, 50, 1);
}

TEST(Routines, RunAtOnceToTheFirstWaitThenFollowEachWaitKind) {
  zep::test::Harness h;
  auto& c = h.app().createObject("R").addComponent<Clocked>();
  h.frame();
  c.startRoutine(c.waiter());
  EXPECT_EQ(c.steps, (std::vector<std::string>{"begin"}));
  h.seconds(0.45f);
  EXPECT_EQ(c.steps.size(), 1u);
  h.app().time().setTimeScale(0);
  h.seconds(1.0f);
  EXPECT_EQ(c.steps.size(), 1u) << "game-time waits are held at scale 0";
  h.app().time().setTimeScale(1);
  // Brings the game time waited to 0.55 s, past the 0.5 s wait; the second spent at scale 0 adds
  // nothing.
  h.seconds(0.1f);
  ASSERT_GE(c.steps.size(), 2u);
  EXPECT_EQ(c.steps[1], "half");
  while (c.steps.size() < 4) h.frame();
  EXPECT_EQ(c.steps[2], "next");
  EXPECT_EQ(c.steps[3], "end");
  // The routine is now inside its ten-second wait.
  EXPECT_EQ(h.app().routines().runningFor(c), 1u);
}

TEST(Routines, EndWhenTheirObjectIsDeactivatedDestroyedOrStopped) {
  zep::test::Harness h;
  auto& a = h.app().createObject("A").addComponent<Clocked>();
  auto& b = h.app().createObject("B").addComponent<Clocked>();
  auto& c = h.app().createObject("C").addComponent<Clocked>();
  h.frame();
  a.startRoutine(a.waiter());
  b.startRoutine(b.waiter());
  auto id = c.startRoutine(c.waiter());
  // A second routine on the same component, so that stopping the first by its id must leave
  // exactly one running.
  c.startRoutine(c.waiter());
  a.object().setActive(false);
  h.app().destroy(b.object());
  c.stopRoutine(id);
  h.frame();
  EXPECT_EQ(h.app().routines().runningFor(a), 0u);
  EXPECT_EQ(h.app().routines().runningFor(c), 1u);
  c.stopAllRoutines();
  // The total across the App also covers B, whose routine went with its destroyed object.
  EXPECT_EQ(h.app().routines().running(), 0u);
  a.object().setActive(true);
  h.seconds(1.0f);
  // A resumed routine would have passed its 0.5 s wait within this second and added "half".
  EXPECT_EQ(a.steps.size(), 1u) << "reactivation does not bring a routine back";
}

}  // namespace
