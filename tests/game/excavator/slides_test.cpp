// The excavator's slides (rear legs, carriage, telescopic extension, front legs), its
// cylinder pairs, and the pump sound's pitch and log lines that go with RearArron's rows.
#include <gtest/gtest.h>

#include <functional>

#include "machine.h"
#include "support/alloc_counter.h"

namespace excavator_test {
namespace {

// The table is shared by a new Machine per row, so a row cannot hold pointers to parts; it holds
// functions that press the control and find the part on whichever machine they are given. The end
// is a local position and the speed is in units per second.
struct SlideCase {
  const char* name;
  std::function<void(Machine&, bool)> hold;
  std::function<zep::SceneObject&(Machine&)> part;
  glm::vec3 end;
  float speed;
};

// Works the enable key and the direction key of a row together, so both change before the same
// frame.
void keys(Machine& m, zep::Key enable, zep::Key direction, bool down) {
  if (down) {
    m.h.keyDown(enable);
    m.h.keyDown(direction);
  } else {
    m.h.keyUp(enable);
    m.h.keyUp(direction);
  }
}

TEST(Slide, EachMovesAtItsSpeedAndStopsExactlyOnItsEnd) {
  // The leg buttons move both legs, so one row watches the left leg and the other the right. The
  // key rows depend on the key codes assigned in the loop below and must be changed together with
  // them.
  const SlideCase cases[] = {
      {"rear legs down (button): left",
       [](Machine& m, bool on) { m.rear->kepceR_4ayakasagi_trueorfalse->pressed = on; },
       [](Machine& m) -> zep::SceneObject& { return *m.rear->targetA_L; },
       {-1, -0.3f, -2},
       0.6f},
      {"rear legs up (button): right",
       [](Machine& m, bool on) { m.rear->kepceR_4ayakyukari_trueorfalse->pressed = on; },
       [](Machine& m) -> zep::SceneObject& { return *m.rear->targetB_R; },
       {1, 0.3f, -2},
       0.6f},
      {"left leg down (keys)",
       [](Machine& m, bool on) { keys(m, zep::Key::Q, zep::Key::Z, on); },
       [](Machine& m) -> zep::SceneObject& { return *m.rear->targetA_L; },
       {-1, -0.3f, -2},
       0.6f},
      {"right leg up (keys)",
       [](Machine& m, bool on) { keys(m, zep::Key::E, zep::Key::R, on); },
       [](Machine& m) -> zep::SceneObject& { return *m.rear->targetB_R; },
       {1, 0.3f, -2},
       0.6f},
      {"carriage forward (keys)",
       [](Machine& m, bool on) { keys(m, zep::Key::C, zep::Key::V, on); },
       [](Machine& m) -> zep::SceneObject& { return *m.rear->arrow0; },
       {-0.6f, 0.5f, -2},
       0.5f},
      {"carriage back (keys)",
       [](Machine& m, bool on) { keys(m, zep::Key::C, zep::Key::B, on); },
       [](Machine& m) -> zep::SceneObject& { return *m.rear->arrow0; },
       {0.6f, 0.5f, -2},
       0.5f},
      {"extension out (button)",
       [](Machine& m, bool on) { m.rear->kepceR_2kisimuzatma_trueorfalse->pressed = on; },
       [](Machine& m) -> zep::SceneObject& { return *m.rear->arrow5; },
       {0, 0, -1.3f},
       0.4f},
      {"front legs down (button)",
       [](Machine& m, bool on) { m.lift->kepceF_4ayakasagi_trueorfalse->pressed = on; },
       [](Machine& m) -> zep::SceneObject& { return *m.lift->targetB_R; },
       {1, -0.3f, 0},
       0.6f},
  };
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m;
    m.rear->KeyAB_L = zep::Key::Q;
    m.rear->KeyBAK_L = zep::Key::Z;
    m.rear->KeyAB_R = zep::Key::E;
    m.rear->KeyFOR_R = zep::Key::R;
    m.rear->KeyAB_Arrow = zep::Key::C;
    m.rear->KeyFOR_Arrow = zep::Key::V;
    m.rear->KeyBAK_Arrow = zep::Key::B;
    m.h.frame();
    // Read after the first frame, so that anything done at startup is not counted as part of the
    // measured step.
    const glm::vec3 from = c.part(m).transform().localPosition();
    c.hold(m, true);
    m.h.frame();
    // One frame is 1/60 s, so at 0.6 units per second the part must have moved 0.01.
    EXPECT_NEAR(glm::length(c.part(m).transform().localPosition() - from), c.speed / 60, 1e-5f);
    // Long enough for every row: the slowest, the extension, needs 0.8 / 0.4 = 2 s. The control
    // stays held after arrival, which is what would expose an overshoot or a jitter around the
    // end.
    m.h.seconds(3);
    EXPECT_EQ(c.part(m).transform().localPosition(), c.end);  // exactly, no overshoot
    c.hold(m, false);
    m.h.frame();
    EXPECT_EQ(c.part(m).transform().localPosition(), c.end);
  }
}

TEST(Slide, BothRearLegButtonsMoveDownThenUpInOneFrame) {
  Machine m;
  m.h.frame();
  m.rear->kepceR_4ayakasagi_trueorfalse->pressed = true;
  m.rear->kepceR_4ayakyukari_trueorfalse->pressed = true;
  // The legs start midway between their ends, so neither the step of 0.01 down nor the one up is
  // cut short and the two cancel in each frame.
  m.h.frame(30);
  // Down by one step, then back up by one step: the legs stay where they were.
  EXPECT_NEAR(m.rear->targetA_L->transform().localPosition().y, 0, 1e-5f);
  EXPECT_NEAR(m.rear->targetB_R->transform().localPosition().y, 0, 1e-5f);
  // Up wins for the front lift: only its up step runs.
  m.lift->kepceF_4ayakyukari_trueorfalse->pressed = true;
  m.lift->kepceF_4ayakasagi_trueorfalse->pressed = true;
  // Six frames of 0.01 give 0.06. If the down step ran as well, the leg would stay at 0 like the
  // rear ones.
  m.h.frame(6);
  EXPECT_NEAR(m.lift->targetA_L->transform().localPosition().y, 0.06f, 1e-5f);
}

TEST(CylinderPair, HalvesStayAimedAtEachOtherWhileTheArmMoves) {
  Machine m;
  m.h.frame();
  // Gives the cosine of the angle between a half's forward direction and the line to the other
  // half, in world space, so 1 means exactly aimed. The two positions must differ, or the
  // direction cannot be normalized.
  auto aimed = [](zep::SceneObject& from, zep::SceneObject& at) {
    const glm::vec3 to = glm::normalize(at.transform().position() - from.transform().position());
    return glm::dot(from.transform().forward(), to);
  };
  zep::SceneObject& body = *m.rear->Piston1B;
  zep::SceneObject& rod = *m.rear->Piston2B;
  for (int i = 0; i < 3; ++i) {
    // The boom rises in rounds 0 and 2 and rests in round 1, while the swing button stays held.
    // From 10 degrees it gets to 20 and then 30, short of its limit of 40, so it really moves in
    // both rounds.
    m.rear->kepceR_Yukari_trueorfalse->pressed = i % 2 == 0;
    m.rear->kepceR_Soladonem_trueorfalse->pressed = true;
    m.h.frame(10);
    EXPECT_NEAR(aimed(body, rod), 1.0f, 1e-5f) << i;
    EXPECT_NEAR(aimed(rod, body), 1.0f, 1e-5f) << i;
  }
  // A pair missing a half is left alone (the body's own joint holds still meanwhile).
  m.rear->Piston2B = nullptr;
  m.rear->kepceR_Soladonem_trueorfalse->pressed = false;
  // The cylinder is a child of the swing, which is now at rest, so raising the boom can change its
  // local rotation only through aiming. An unchanged rotation therefore shows that the pair was
  // skipped, and the log check that the missing half raised no error.
  const glm::quat before = body.transform().localRotation();
  m.rear->kepceR_Yukari_trueorfalse->pressed = true;
  m.h.frame(5);
  EXPECT_TRUE(sameRotation(body.transform().localRotation(), before));
  EXPECT_FALSE(m.h.log().contains("MissingReference"));
}

TEST(RearArronSound, ButtonsRaiseThePitchOnlyKeyReleasesLowerItAndRowsLog) {
  Machine m;
  m.rear->KeyFOR_L = zep::Key::F;
  m.rear->KeyBAK_L = zep::Key::Z;
  m.rear->KeyAB_L = zep::Key::Q;
  m.rear->KeyFOR_Arrow1 = zep::Key::A;
  m.h.frame();
  EXPECT_FLOAT_EQ(m.pump->pitch, 1.0f);

  m.rear->kepceR_Soladonem_trueorfalse->pressed = true;
  m.h.frame(3);
  EXPECT_FLOAT_EQ(m.pump->pitch, 1.14f);
  m.rear->kepceR_Soladonem_trueorfalse->pressed = false;
  m.h.frame(3);
  EXPECT_FLOAT_EQ(m.pump->pitch, 1.14f);  // letting go of a touch button keeps it
  // Pressing and releasing a key takes two frames here: one that sees it held and one that sees it
  // let go. The second is what returns the pitch raised earlier by the touch button to 1.
  m.h.keyDown(zep::Key::A);
  m.h.frame();
  m.h.keyUp(zep::Key::A);
  m.h.frame();
  EXPECT_FLOAT_EQ(m.pump->pitch, 1.0f);  // the swing row's key

  m.rear->kepceR_4ayakasagi_trueorfalse->pressed = true;
  m.h.frame(2);
  // One line per frame with the button held, so two frames give two.
  EXPECT_EQ(m.h.log().count("Bulunamadi"), 2u);
  m.rear->kepceR_4ayakasagi_trueorfalse->pressed = false;
  // Q, the KeyAB_L key of this row, is not pressed, and both lines are still expected. They must
  // appear once each over the press frame and the release frame together.
  m.h.keyDown(zep::Key::F);
  m.h.keyDown(zep::Key::Z);
  m.h.frame();
  m.h.keyUp(zep::Key::F);
  m.h.keyUp(zep::Key::Z);
  m.h.frame();
  EXPECT_EQ(m.h.log().count("mouse Sag Click"), 1u);
  EXPECT_EQ(m.h.log().count("mouse Sol Click"), 1u);
  EXPECT_FLOAT_EQ(m.pump->pitch, 1.0f);
}

TEST(RearArron, EveryArmMovingAllocatesNothingOnceWarm) {
  Machine m;
  m.h.frame();
  // Holds or releases the whole set of buttons for 30 frames. The list contains addresses of the
  // button fields, hence the double dereference to reach the flag.
  auto cycle = [&](bool on) {
    for (auto* b :
         {&m.rear->kepceR_Soladonem_trueorfalse, &m.rear->kepceR_Yukari_trueorfalse,
          &m.rear->kepceR_2kisimyukari_trueorfalse, &m.rear->kepceR_AgziAcma_trueorfalse,
          &m.rear->kepceR_2kisimuzatma_trueorfalse, &m.rear->kepceR_4ayakasagi_trueorfalse})
      (*b)->pressed = on;
    m.lift->kepceF_4ayakasagi_trueorfalse->pressed = on;
    m.h.frame(30);
  };
  // The first pass is not counted, so storage that is allocated on first use and kept is already
  // there for the second. The log is emptied in between, so the counted pass does not add to the
  // lines of the first.
  cycle(true);
  cycle(false);
  m.h.log().clear();
  // Counting begins where this object is created, so it must stay after the warm-up and directly
  // before the measured pass.
  zep::test::AllocationCount count;
  cycle(true);
  cycle(false);
  EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
}  // namespace excavator_test
