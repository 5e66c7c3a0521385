// The excavator's clamped rotation joints: the step rule itself, and every joint of every
// component driven by its own buttons or key combination to both limits.
#include <gtest/gtest.h>

#include <functional>

#include "game/excavator/mechanisms.h"
#include "machine.h"

namespace excavator_test {
namespace {

TEST(ClampedJoint, StepRule) {
  struct Case {
    const char* what;
    glm::vec3 start;
    int axis;
    float step, lower, upper;
    glm::vec3 want;
  } cases[] = {
      {"lands exactly on the upper limit", {79.5f, 0, 0}, 0, 60 * 0.02f, 10, 80, {80, 0, 0}},
      {"held at the upper limit", {0, 80, 0}, 1, 1.2f, 10, 80, {0, 80, 0}},
      {"compared in the [0, 360) form", {0, 0, 350}, 2, 1, -30, 30, {0, 0, 30}},
      {"below the lower limit", {0, 12, 5}, 1, -5, 10, 80, {0, 10, 5}},
      {"crossed limits: the lower one wins", {20, 0, 0}, 0, 1, 40, 0, {40, 0, 0}},
      {"an unknown axis moves nothing", {20, 30, 40}, 3, 5, 0, 10, {20, 30, 40}},
  };
  zep::test::Harness h;
  for (const Case& c : cases) {
    zep::SceneObject& o = h.app().createObject(c.what);
    glm::vec3 angles = c.start;
    turnClamped(angles, c.axis, c.step, c.lower, c.upper, o.transform());
    EXPECT_EQ(angles, c.want) << c.what;
    // The part always shows the whole triple.
    EXPECT_TRUE(sameRotation(o.transform().localRotation(), zep::eulerToQuat(c.want))) << c.what;
  }
}

// One joint of the machine: how to hold it up or down, its angle triple and part, and the
// member its axis selects. Every joint here runs 60 degrees per second between 0 and 40.
struct JointCase {
  const char* name;
  std::function<void(Machine&)> setKeys;              // key codes, before the first frame
  std::function<void(Machine&, int direction)> hold;  // +1 up, -1 down, 0 let go
  std::function<glm::vec3&(Machine&)> angles;
  std::function<zep::SceneObject&(Machine&)> part;
  int axis;
};

template <class Up, class Down>
std::function<void(Machine&, int)> buttonPair(Up up, Down down) {
  return [up, down](Machine& m, int direction) {
    up(m)->pressed = direction > 0;
    down(m)->pressed = direction < 0;
  };
}

// Holds the enable key with the forward or back key; letting go releases all three.
std::function<void(Machine&, int)> keyTriple(zep::Key forward, zep::Key enable, zep::Key back) {
  return [=](Machine& m, int direction) {
    m.h.keyUp(forward);
    m.h.keyUp(back);
    m.h.keyUp(enable);
    if (direction == 0) return;
    m.h.keyDown(enable);
    m.h.keyDown(direction > 0 ? forward : back);
  };
}

const JointCase kJoints[] = {
    {"RearArron swing", [](Machine&) {},
     buttonPair([](Machine& m) { return m.rear->kepceR_Soladonem_trueorfalse.get(); },
                [](Machine& m) { return m.rear->kepceR_Sagadonme_trueorfalse.get(); }),
     [](Machine& m) -> glm::vec3& { return m.rear->myRotation_Arrow1; },
     [](Machine& m) -> zep::SceneObject& { return *m.rear->Arrow1; }, 1},
    {"RearArron boom", [](Machine&) {},
     buttonPair([](Machine& m) { return m.rear->kepceR_Yukari_trueorfalse.get(); },
                [](Machine& m) { return m.rear->kepceR_Asagi_trueorfalse.get(); }),
     [](Machine& m) -> glm::vec3& { return m.rear->myRotation_Arrow2; },
     [](Machine& m) -> zep::SceneObject& { return *m.rear->Arrow2; }, 0},
    {"RearArron second section", [](Machine&) {},
     buttonPair([](Machine& m) { return m.rear->kepceR_2kisimyukari_trueorfalse.get(); },
                [](Machine& m) { return m.rear->kepceR_2kisimasagi_trueorfalse.get(); }),
     [](Machine& m) -> glm::vec3& { return m.rear->myRotation_Arrow3; },
     [](Machine& m) -> zep::SceneObject& { return *m.rear->Arrow3; }, 0},
    {"RearArron bucket", [](Machine&) {},
     buttonPair([](Machine& m) { return m.rear->kepceR_AgziAcma_trueorfalse.get(); },
                [](Machine& m) { return m.rear->kepceR_AgziKapama_trueorfalse.get(); }),
     [](Machine& m) -> glm::vec3& { return m.rear->myRotation_Arrow4; },
     [](Machine& m) -> zep::SceneObject& { return *m.rear->Arrow4; }, 2},
    {"FrontBucket",
     [](Machine& m) {
       m.bucket->KeyFOR = zep::Key::W;
       m.bucket->KeyAB = zep::Key::LeftShift;
       m.bucket->KeyBAK = zep::Key::S;
     },
     keyTriple(zep::Key::W, zep::Key::LeftShift, zep::Key::S),
     [](Machine& m) -> glm::vec3& { return m.bucket->myRotation; },
     [](Machine& m) -> zep::SceneObject& { return *m.bucket->target; }, 0},
    {"Ticks",
     [](Machine& m) {
       m.ticks->KeyFOR = zep::Key::T;
       m.ticks->KeyAB = zep::Key::LeftControl;
       m.ticks->KeyBAK = zep::Key::G;
     },
     keyTriple(zep::Key::T, zep::Key::LeftControl, zep::Key::G),
     [](Machine& m) -> glm::vec3& { return m.ticks->myRotation; },
     [](Machine& m) -> zep::SceneObject& { return *m.ticks->target_Ticks; }, 2},
    {"Truck body",
     [](Machine& m) {
       m.truck->KeyFOR_Ladle = zep::Key::Up;
       m.truck->KeyAB_Ladle = zep::Key::RightShift;
       m.truck->KeyBAK_Ladle = zep::Key::Down;
     },
     keyTriple(zep::Key::Up, zep::Key::RightShift, zep::Key::Down),
     [](Machine& m) -> glm::vec3& { return m.truck->myRotation_Ladle; },
     [](Machine& m) -> zep::SceneObject& { return *m.truck->Ladle; }, 0},
};

TEST(ClampedJoint, EveryJointStopsAtBothLimitsAndTheOtherAnglesStay) {
  for (const JointCase& c : kJoints) {
    SCOPED_TRACE(c.name);
    Machine m;
    c.setKeys(m);
    m.h.frame();  // start: the triple is read from the part
    const glm::vec3 start = c.angles(m);
    EXPECT_NEAR(start[c.axis], m.angle(c.part(m), c.axis), 1e-3f);

    c.hold(m, +1);
    m.h.frame();
    EXPECT_NEAR(c.angles(m)[c.axis], start[c.axis] + 1.0f, 1e-4f);  // 60 °/s for 1/60 s
    m.h.seconds(1);  // held well past the upper limit
    glm::vec3 want = start;
    want[c.axis] = 40;
    EXPECT_EQ(c.angles(m), want);
    EXPECT_TRUE(sameRotation(c.part(m).transform().localRotation(), zep::eulerToQuat(want)));

    c.hold(m, -1);
    m.h.seconds(1);
    want[c.axis] = 0;
    EXPECT_EQ(c.angles(m), want);
    c.hold(m, 0);
    m.h.frame(5);
    EXPECT_EQ(c.angles(m), want);
  }
}

TEST(ClampedJoint, KeyCombinationNeedsTheEnableKeyAndAPausedGameHoldsStill) {
  Machine m;
  m.bucket->KeyFOR = zep::Key::W;
  m.bucket->KeyAB = zep::Key::LeftShift;
  m.bucket->KeyBAK = zep::Key::S;
  m.h.frame();
  const float start = m.bucket->myRotation.x;  // 15

  m.h.keyDown(zep::Key::LeftShift);  // the enable key alone
  m.h.frame(10);
  EXPECT_EQ(m.bucket->myRotation.x, start);
  m.h.keyUp(zep::Key::LeftShift);
  m.h.keyDown(zep::Key::W);  // the forward key alone
  m.h.frame(10);
  EXPECT_EQ(m.bucket->myRotation.x, start);

  m.h.keyDown(zep::Key::LeftShift);  // together: speed × frame time per frame
  m.h.frame(6);
  EXPECT_NEAR(m.bucket->myRotation.x, start + 6.0f, 1e-4f);
  EXPECT_FLOAT_EQ(m.pump->pitch, 1.14f);
  m.h.keyUp(zep::Key::W);
  m.h.frame();
  EXPECT_FLOAT_EQ(m.pump->pitch, 1.0f);  // releasing the forward key puts the pitch back

  m.h.keyDown(zep::Key::S);
  m.h.frame(3);
  EXPECT_NEAR(m.bucket->myRotation.x, start + 3.0f, 1e-4f);

  m.h.app().time().setTimeScale(0);  // paused with the keys still held
  m.h.frame(10);
  EXPECT_NEAR(m.bucket->myRotation.x, start + 3.0f, 1e-4f);
}

}  // namespace
}  // namespace excavator_test
