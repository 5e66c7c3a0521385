// The front loader (FrontArrow), the tipper's body sound and cover (Truck) and the cab's
// doors and windows (Cabin).
#include <gtest/gtest.h>

#include "game/excavator/cabin.h"
#include "machine.h"

namespace excavator_test {
namespace {

// One row of the table: the state written before a single frame and the angles and pitch expected
// after it. Angles are in degrees. The bucket limits are not part of a row, so they stay at
// Machine's 0 to 30.
struct LoaderCase {
  const char* what;
  float arm, plate;      // start angles (x)
  float minArm, maxArm;  // arm limits as set
  bool enabled;          // Kepceagzi_calissinmi
  bool armDown, armUp, tiltDown, tiltUp;
  // The test multiplies this by 60 to get a speed, because a harness frame lasts 1/60 s. A step of
  // 1 therefore becomes 60 degrees per second and exactly one degree in the measured frame.
  float step;                         // armSpeed and plateSpeed × dt
  float wantArm, wantPlate, wantDet;  // after one frame
  float wantPitch;
};

TEST(FrontArrow, OneFrameOfEachButtonAtAndInsideTheLimits) {
  // In the first row the arm goes 20 + 1 = 21 while the bucket and the linkage each turn back by
  // one, 10 to 9 and 5 to 4. At 39.5 the same step would reach 40.5, above 40, so it is refused
  // whole rather than clamped: arm, bucket, linkage and pitch all keep their values. A bucket step
  // is judged by where it lands, so from -0.5 a step to -1.5 is refused while a step to 0, the
  // limit itself, is taken.
  const LoaderCase cases[] = {
      {"arm down moves and counter-turns", 20, 10, 0, 40, true, true, false, false, false, 1, 21, 9,
       4, 1.14f},
      {"arm up", 20, 10, 0, 40, true, false, true, false, false, 1, 19, 11, 6, 1.14f},
      {"down wins over up", 20, 10, 0, 40, true, true, true, false, false, 1, 21, 9, 4, 1.14f},
      {"a step past the limit is not taken", 39.5f, 10, 0, 40, true, true, false, false, false, 1,
       39.5f, 10, 5, 1},
      {"reversed limits act as ordered ones", 39.5f, 10, 40, 0, true, true, false, false, false, 1,
       39.5f, 10, 5, 1},
      {"the master switch off", 20, 10, 0, 40, false, true, false, true, false, 1, 20, 10, 5, 1},
      {"the counter-turn may leave the bucket limits", 20, 0.5f, 0, 40, true, true, false, false,
       false, 1, 21, -0.5f, 4, 1.14f},
      {"then a bucket step outside is refused", 20, -0.5f, 0, 40, true, false, false, false, true,
       1, 20, -0.5f, 5, 1},
      {"and one landing inside is taken", 20, -0.5f, 0, 40, true, false, false, true, false, 0.5f,
       20, 0, 5, 1.14f},
      {"bucket tilt up", 20, 10, 0, 40, true, false, false, false, true, 1, 20, 9, 5, 1.14f},
  };
  for (const LoaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    FrontArrow& f = *m.front;
    // The machine gets one frame with its own angles first; the row's values are written
    // afterwards, so the next frame is the one being measured.
    m.h.frame();
    f.armRot.x = c.arm;
    f.plateRot.x = c.plate;
    f.DetRot.x = 5;
    f.minArmAngle = c.minArm;
    f.maxArmAngle = c.maxArm;
    f.Kepceagzi_calissinmi = c.enabled;
    f.armSpeed = f.plateSpeed = c.step * 60;
    f.kepceAsagi_trueorfalse->pressed = c.armDown;
    f.kepceYukari_trueorfalse->pressed = c.armUp;
    f.kepceAgziAsagi_trueorfalse->pressed = c.tiltDown;
    f.kepceAgziYukari_trueorfalse->pressed = c.tiltUp;
    m.h.frame();
    EXPECT_NEAR(f.armRot.x, c.wantArm, 1e-4f);
    EXPECT_NEAR(f.plateRot.x, c.wantPlate, 1e-4f);
    EXPECT_NEAR(f.DetRot.x, c.wantDet, 1e-4f);
    EXPECT_FLOAT_EQ(m.pump->pitch, c.wantPitch);
    EXPECT_LE(f.minArmAngle, f.maxArmAngle);  // swapped and stored back
    // The angle read back from the transform lies in 0 to 360, so the expected one is wrapped the
    // same way. The tolerance is wider than for the fields because the value has passed through a
    // rotation.
    EXPECT_NEAR(m.angle(*f.arm, 0), zep::wrap360(c.wantArm), 1e-3f);
  }
}

TEST(FrontArrow, LogsEachMoveAndAKeyReleaseResetsThePitch) {
  Machine m;
  m.front->KeyBAK2 = zep::Key::K;
  m.h.frame();
  m.front->kepceAsagi_trueorfalse->pressed = true;
  m.front->kepceAgziAsagi_trueorfalse->pressed = true;
  // Two frames with both buttons held must give two lines each: the log follows frames of
  // movement, not presses. The upward buttons below are held for one frame and give one line each.
  m.h.frame(2);
  EXPECT_EQ(m.h.log().count("on kepçe aşağı indir"), 2u);
  EXPECT_EQ(m.h.log().count("on kepçe ağzını aşağı indir"), 2u);
  m.front->kepceAsagi_trueorfalse->pressed = false;
  m.front->kepceAgziAsagi_trueorfalse->pressed = false;
  m.front->kepceYukari_trueorfalse->pressed = true;
  m.front->kepceAgziYukari_trueorfalse->pressed = true;
  m.h.frame();
  EXPECT_EQ(m.h.log().count("on kepçe yukari kaldir"), 1u);
  EXPECT_EQ(m.h.log().count("on kepçe ağzını yukari kaldir"), 1u);
  m.front->kepceYukari_trueorfalse->pressed = false;
  m.front->kepceAgziYukari_trueorfalse->pressed = false;
  // All four buttons are up by now, yet the pitch is still expected at 1.14 while K is held. It is
  // the frame that sees K released that brings it back to 1.
  m.h.keyDown(zep::Key::K);
  m.h.frame();
  EXPECT_FLOAT_EQ(m.pump->pitch, 1.14f);
  m.h.keyUp(zep::Key::K);
  m.h.frame();
  EXPECT_FLOAT_EQ(m.pump->pitch, 1.0f);
}

TEST(Truck, TippingSoundAndCoverToggle) {
  Machine m;
  Truck& t = *m.truck;
  t.KeyFOR_Ladle = zep::Key::Up;
  t.KeyAB_Ladle = zep::Key::RightShift;
  t.KeyBAK_Ladle = zep::Key::Down;
  t.key_cover = zep::Key::O;
  m.h.frame();
  // Both keys go down before the same frame, so the first frame that sees the tipping key also
  // sees the enable key held.
  m.h.keyDown(zep::Key::RightShift);
  m.h.keyDown(zep::Key::Up);
  m.h.frame();
  EXPECT_FLOAT_EQ(m.tipperSound->pitch, 1.35f);
  EXPECT_FLOAT_EQ(m.tipperSound->volume, 0.32f);
  m.h.keyUp(zep::Key::Up);
  m.h.frame();
  EXPECT_FLOAT_EQ(m.tipperSound->pitch, 1.35f);  // only the enable key's release resets it
  m.h.keyUp(zep::Key::RightShift);
  m.h.frame();
  EXPECT_FLOAT_EQ(m.tipperSound->pitch, 1.0f);
  EXPECT_FLOAT_EQ(m.tipperSound->volume, 0.18f);

  // Taken before the first press as the reference for both directions. It is a local rotation, so
  // the tilt the body gained above does not enter into it.
  const glm::quat closed = t.cover->transform().localRotation();
  m.h.keyDown(zep::Key::O);
  m.h.frame();
  EXPECT_FALSE(t.a);
  // The target jumps to its final value in the frame of the press, 90 degrees back from closed
  // (angelFB_cover in Machine), while the cover itself follows over the next frames.
  EXPECT_TRUE(sameRotation(t.tRotation_cover, closed * zep::eulerToQuat({-90, 0, 0})));
  m.h.keyUp(zep::Key::O);
  // With a factor of 3/60 = 0.05, each frame leaves 95% of the remaining turn. After 180 frames
  // that is about 0.0001 of the 90 degrees, far inside the tolerance.
  m.h.seconds(3);  // smooth 0.3: factor 3 × dt per frame
  EXPECT_TRUE(sameRotation(t.cover->transform().localRotation(), t.tRotation_cover, 1e-4f));
  m.h.keyDown(zep::Key::O);
  m.h.frame();
  m.h.keyUp(zep::Key::O);
  m.h.seconds(3);
  EXPECT_TRUE(t.a);
  EXPECT_TRUE(sameRotation(t.cover->transform().localRotation(), closed, 1e-4f));
}

TEST(Cabin, EachKeyTogglesItsPartAndPlaysTheDoorOnce) {
  zep::test::Harness h;
  auto& cab = h.app().createObject("Cab");
  auto& sound = cab.addComponent<zep::AudioSource>();
  zep::SceneObject* parts[4];
  const char* names[4] = {"DoorLeft", "DoorRight", "WindowLeft", "WindowRight"};
  // The order here ties everything together: index 0 to 3 matches the names, the fields and the
  // keys Digit1 to Digit4. Giving each part a different angle makes a key wired to the wrong part
  // show up as a wrong rotation.
  for (int i = 0; i < 4; ++i) parts[i] = &h.app().createObject(names[i], &cab);
  Cabin& c = cab.addComponent<Cabin>();
  c.Door_Left = parts[0];
  c.Door_Right = parts[1];
  c.Window_Left = parts[2];
  c.Window_Right = parts[3];
  c.keyLeftDoor = zep::Key::Digit1;
  c.keyRightDoor = zep::Key::Digit2;
  c.keyLeftWindow = zep::Key::Digit3;
  c.keyRightWindow = zep::Key::Digit4;
  c.angelFB_LeftDoor = 70;
  c.angelFB_RightDoor = 60;
  c.angelFB_LeftWindow = 50;
  c.angelFB_RightWindow = 40;
  c.doorS = "door";
  h.frame();

  const float openYaw[3] = {70, 0, 70};  // +angle, back by -angle, +angle again
  for (int press = 0; press < 3; ++press) {
    h.keyDown(zep::Key::Digit1);
    h.frame();
    h.keyUp(zep::Key::Digit1);
    h.seconds(3);
    EXPECT_TRUE(sameRotation(parts[0]->transform().localRotation(),
                             zep::eulerToQuat({0, openYaw[press], 0}), 1e-4f))
        << press;
    // The count is cumulative, so it must grow by exactly one per press; a sound repeated while
    // the door is still swinging would push it higher.
    EXPECT_EQ(sound.oneShotCount(), static_cast<unsigned>(press + 1));
  }
  EXPECT_EQ(sound.lastOneShot(), "door");
  EXPECT_FLOAT_EQ(sound.lastOneShotScale(), 0.7f);
  EXPECT_FALSE(c.a);
  h.keyDown(zep::Key::Digit4);
  h.frame();
  h.keyUp(zep::Key::Digit4);
  h.seconds(3);
  EXPECT_TRUE(
      sameRotation(parts[3]->transform().localRotation(), zep::eulerToQuat({0, 40, 0}), 1e-4f));
  // The right door's key was never pressed, so it must still have the identity rotation (glm takes
  // w first). The total of four sounds is three door presses plus one window press.
  EXPECT_TRUE(sameRotation(parts[1]->transform().localRotation(), glm::quat(1, 0, 0, 0)));
  EXPECT_EQ(sound.oneShotCount(), 4u);
}

}  // namespace
}  // namespace excavator_test
