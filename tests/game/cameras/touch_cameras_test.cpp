// Touch, key and button cameras: how far each turns per pixel or second, where fingers
// count, the camera button's switching, and the turntable's ray test.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/math/euler.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_image.h"
#include "game/cameras/camera_tumble.h"
#include "game/cameras/camerakontrolondis.h"
#include "game/cameras/finger_orbits.h"
#include "game/cameras/orbit_math.h"
#include "game/cameras/pivot_turners.h"
#include "game/cameras/touch_camera.h"
#include "game/cameras/touch_look.h"
#include "game/cameras/touch_turntable.h"
#include "game/driving/detect_touch_movement.h"
#include "support/harness.h"

namespace {

using namespace game::cameras;
using zep::test::Harness;

float yawOf(zep::SceneObject& o) { return o.transform().eulerAngles().y; }
// Signed shortest turn in degrees, so a yaw of 358.2 after starting from 0 reads as -1.8. The
// tests need the sign to tell the two directions apart.
float turned(float from, float to) { return zep::deltaAngle(from, to); }

zep::SceneObject& objectAt(Harness& h, const char* name, glm::vec3 p, glm::vec3 euler = {}) {
  zep::SceneObject& o = h.app().createObject(name);
  o.transform().setPosition(p);
  o.transform().setEulerAngles(euler);
  return o;
}

// Drags finger `id` from `from` by `by` over two frames.
void drag(Harness& h, glm::vec2 from, glm::vec2 by, int id = 0) {
  // Beginning and moving take separate frames, so the movement is measured from a known place. The
  // finger stays down afterwards: a caller has to end the touch before starting another with the
  // same id.
  h.touchBegin(id, from);
  h.frame();
  h.touchMove(id, from + by);
  h.frame();
}

TEST(TouchLook, TurnsAgainstTheDragByPixelsTimesSensitivityTimesFrameTime) {
  struct Case {
    bool invertX, invertY;
    float yaw, pitch;
  };
  // 10 pixels right and 4 up in a frame of 0.02 s, sensitivity 5.
  const Case cases[] = {{false, false, -1, -0.4f}, {true, true, 1, 0.4f}};
  for (const Case& c : cases) {
    Harness h;
    h.dt = 0.02f;
    // Starts from a pitch and yaw other than zero, so the checks show that a drag adds to the pose
    // the camera already has.
    zep::SceneObject& cam = objectAt(h, "Cam", {}, {10, 20, 0});
    auto& look = cam.addComponent<touchlook>();
    look.invertX = c.invertX;
    look.invertY = c.invertY;
    drag(h, {600, 300}, {10, 4});
    // 10 × 5 × 0.02 = 1 degree of yaw and 4 × 5 × 0.02 = 0.4 of pitch. Without inversion both are
    // negative: the view turns against the finger.
    EXPECT_NEAR(turned(20, yawOf(cam)), c.yaw, 1e-3f);
    EXPECT_NEAR(turned(10, cam.transform().eulerAngles().x), c.pitch, 1e-3f);
    h.frame();  // a finger that stays still turns nothing
    EXPECT_NEAR(turned(20, yawOf(cam)), c.yaw, 1e-3f);
  }
}

TEST(TouchOrbit, FingersOnTheRightHalfTurnItAndTheLeftHalfDoesNothing) {
  Harness h;
  zep::SceneObject& target = objectAt(h, "Target", {0, 1, 0});
  zep::SceneObject& cam = objectAt(h, "Cam", {});
  auto& orbit = cam.addComponent<touchorbit>();
  orbit.target.reset(&target);
  orbit.xspeed = 100;
  orbit.yspeed = 50;
  // Runs from x 300 to 320, short of the middle at 640, so neither angle may leave its starting
  // value of 0.
  drag(h, {300, 300}, {20, 10});
  EXPECT_EQ(orbit.x, 0);
  EXPECT_EQ(orbit.y, 0);
  EXPECT_EQ(orbit.margin, (zep::Rect{640, 0, 1280, 720}));
  // Lifts the left finger so that the right one acts alone. The second drag uses id 1, which shows
  // that it is the place that matters and not the finger's number.
  h.touchEnd(0);
  drag(h, {900, 300}, {20, 10}, 1);
  // 20 × 100 × 0.02 = 40 to the right. The upward part is subtracted, 10 × 50 × 0.02 = 10, so y
  // ends at -10. The two speeds differ so that swapped axes would be noticed.
  EXPECT_FLOAT_EQ(orbit.x, 20 * 100 * 0.02f);
  EXPECT_FLOAT_EQ(orbit.y, -10 * 50 * 0.02f);
  EXPECT_NEAR(glm::distance(cam.transform().position(), target.transform().position()), 10, 1e-4f);
}

TEST(RotateCamera2, PitchStaysWithinFiveAndNinetyAndUpsideDownTurnsTheOtherWay) {
  Harness h;
  zep::SceneObject& target = objectAt(h, "Target", {});
  zep::SceneObject& cam = objectAt(h, "Cam", {}, {30, 0, 0});
  auto& orbit = cam.addComponent<rotatecamera2>();
  orbit.target.reset(&target);
  // No finger has touched the screen yet, so the distance checked next comes from the start alone.
  h.frame();
  EXPECT_NEAR(glm::distance(cam.transform().position(), glm::vec3(0)), 10, 1e-4f)
      << "placed on its orbit at start";
  drag(h, {640, 600}, {0, -200});  // a long drag down pitches up past 90
  EXPECT_EQ(orbit.y, 90);
  // Goes 300 pixels back up in one frame, enough to carry the pitch from 90 down past its lower
  // limit, where it is held at 5.
  h.touchMove(0, {640, 700});
  h.frame();
  EXPECT_EQ(orbit.y, 5);
  const float before = orbit.x;
  // Only x changes, by 10 pixels, which gives 10 × 250 × 0.02 = 50 degrees.
  h.touchMove(0, {650, 700});
  h.frame();
  EXPECT_FLOAT_EQ(orbit.x - before, 10 * 250 * 0.02f);

  // A roll of 180 points the target's up axis downwards. The very next drag must already turn by
  // -50, so the sign is worked out before that frame's movement is applied.
  target.transform().setEulerAngles({0, 0, 180});  // the target upside down
  const float flipped = orbit.x;
  h.touchMove(0, {660, 700});
  h.frame();
  EXPECT_EQ(orbit.xsign, -1);
  EXPECT_FLOAT_EQ(orbit.x - flipped, -10 * 250 * 0.02f);
}

TEST(CameraTumble, PutsTheCameraUnderAPivotAndOnlyFingerZeroRightOfTheLeftQuarterTurnsIt) {
  Harness h;
  zep::SceneObject& rig = objectAt(h, "Rig", {1, 0, 0});
  zep::SceneObject& pivot = objectAt(h, "Pivot", {0, 0, 5});
  // The camera already has a parent away from the origin. This shows that the holder is inserted
  // between rig and camera and that the camera's world pose survives the change of parent.
  zep::SceneObject& cam = h.app().createObject("Cam", &rig);
  cam.transform().setPosition({0, 2, -5});
  auto& tumble = cam.addComponent<CameraTumble>();
  tumble.pivotPoint.reset(&pivot);
  h.frame();
  zep::SceneObject* holder = cam.parent();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->name(), "camParent");
  EXPECT_EQ(holder->parent(), &rig);
  EXPECT_EQ(holder->transform().position(), (glm::vec3{0, 0, 5}));
  EXPECT_EQ(cam.transform().position(), (glm::vec3{0, 2, -5})) << "the camera keeps its pose";

  // On a screen 1280 wide the left quarter ends at 320, and this drag stays between 200 and 250.
  // The next one is far enough right but belongs to finger 1, so the holder must not have turned
  // after either.
  drag(h, {200, 300}, {50, 0});     // left quarter
  drag(h, {600, 300}, {50, 0}, 1);  // finger 1
  EXPECT_NEAR(yawOf(*holder), 0, 1e-4f);
  h.touchEnd(0);
  h.touchEnd(1);
  // Both touches end and a frame passes before id 0 is used again, so the next drag starts as a
  // new touch.
  h.frame();
  drag(h, {600, 300}, {50, 0});
  // 50 pixels × 0.3 = 15 degrees, in the direction of the drag.
  EXPECT_NEAR(turned(0, yawOf(*holder)), 50 * 0.3f, 1e-3f);

  tumble.naturalMotion = false;  // the mouse, the other way round
  h.touchEnd(0);
  h.frame();
  // Pointer and button are set in a frame of their own, so the next frame measures just the move
  // from 600 to 620.
  h.mouseMove({600, 100});
  h.mouseButton(0, true);
  h.frame();
  h.mouseMove({620, 100});
  h.frame();
  // The mouse turns the other way by 20 × 0.3 = 6 degrees. Taken from the 15 the finger had added,
  // that leaves 9, which is 30 × 0.3.
  EXPECT_NEAR(turned(0, yawOf(*holder)), 30 * 0.3f, 1e-3f);
}

TEST(PivotTurners, KeysAndCallsTurnAboutTheOwnVerticalAxisAtNinetyDegreesASecond) {
  Harness h;
  h.dt = 0.02f;
  zep::SceneObject& pivot = objectAt(h, "Pivot", {}, {20, 0, 0});  // tilted: its own axis counts
  pivot.addComponent<RotateCameramy>();
  h.keyDown(zep::Key::Q);
  // Ten frames of 0.02 s at 90 degrees a second make 18 degrees.
  h.frame(10);
  // Turning about the object's own up axis leaves that axis where it was, so its dot product with
  // the starting one stays 1. A turn about world up would swing the tilted axis round.
  const glm::vec3 up = pivot.transform().up();
  EXPECT_NEAR(glm::dot(up, zep::eulerToQuat({20, 0, 0}) * glm::vec3(0, 1, 0)), 1, 1e-5f)
      << "about its own tilted vertical";
  // Multiplying by the inverse of the starting rotation leaves the turn alone. Its angle has no
  // sign, so this checks how far the pivot turned but not which way.
  EXPECT_NEAR(glm::degrees(glm::angle(pivot.transform().rotation() *
                                      glm::inverse(zep::eulerToQuat({20, 0, 0})))),
              18, 1e-2f);
  // Q is still down from before, so the two opposite turns add up to nothing and the angle stays
  // at 18.
  h.keyDown(zep::Key::E);  // both held: they cancel
  h.frame(5);
  EXPECT_NEAR(glm::degrees(glm::angle(pivot.transform().rotation() *
                                      glm::inverse(zep::eulerToQuat({20, 0, 0})))),
              18, 1e-2f);

  zep::SceneObject& flat = objectAt(h, "Flat", {});
  // The component sits on an object of its own and turns the one set as cameraTarget.
  auto& turner = h.app().createObject("Turner").addComponent<CameraDondurme>();
  turner.cameraTarget.reset(&flat);
  h.frame();
  // Called directly and not from a frame: one call adds 90 × 0.02 = 1.8 degrees. The two opposite
  // calls that follow bring it to 1.8 - 3.6 = -1.8.
  turner.camera_Sag();
  EXPECT_NEAR(yawOf(flat), 1.8f, 1e-3f);
  turner.camera_Sol();
  turner.camera_Sol();
  EXPECT_NEAR(turned(0, yawOf(flat)), -1.8f, 1e-3f);
}

TEST(Rotate, SpinsAtItsRateFromARandomPhase) {
  Harness h;
  h.dt = 0.02f;
  zep::SceneObject& o = objectAt(h, "Fan", {});
  o.addComponent<Rotate>().speed = {0, 45, 0};
  h.frame();
  // The first frame has already added one step, 45 × 0.02 = 0.9, on top of the random phase.
  // Taking it off gives the phase itself, which must lie between 0 and one second's worth of
  // turning.
  const float start = yawOf(o) - 45 * 0.02f;
  EXPECT_GE(start, -1e-3f);
  EXPECT_LE(start, 45 + 1e-3f);
  h.frame(10);
  // Eleven frames have run since the phase, the first one included, so 0.22 s × 45 = 9.9 degrees.
  // Measuring from start keeps the random part out of the result.
  EXPECT_NEAR(turned(start, yawOf(o)), 45 * 0.22f, 1e-2f);
}

zep::UiImage& button(Harness& h, const char* name) {
  zep::SceneObject& o = h.app().createObject(name);
  // Anchored at the middle of the screen. With the inset of 100 by 100 pixels the button covers x
  // 590 to 690 and y 310 to 410 on a 1280 × 720 screen, so the touches near (640, 360) hit it and
  // (100, 100) misses.
  o.transform().setLocalPosition({0.5f, 0.5f, 1});
  auto& img = o.addComponent<zep::UiImage>();
  img.setPixelInset({-50, -50, 100, 100});
  return img;
}

TEST(CameraKontrolDondurme, EachFingerOnTheButtonAddsAStepAndTheButtonShowsWhenItIsPressed) {
  Harness h;
  h.dt = 0.02f;
  zep::SceneObject& pivot = objectAt(h, "Pivot", {});
  zep::UiImage& img = button(h, "Left");
  auto& turn = img.object().addComponent<CameraKontrolDondurme>();
  turn.cameraTarget.reset(&pivot);
  turn.direction = Directions::izquierda;
  h.frame();
  // The resting alpha is set before anything has touched the button; 0.8 below is the pressed one.
  EXPECT_FLOAT_EQ(img.color().a, 0.38f);
  h.touchBegin(0, {640, 360});
  h.touchBegin(1, {660, 340});
  h.frame();
  EXPECT_FLOAT_EQ(img.color().a, 0.8f);
  EXPECT_NEAR(yawOf(pivot), 2 * 1.8f, 1e-3f) << "two fingers, twice as fast";
  // A finger lifting this frame no longer counts, as with the driving buttons.
  h.touchEnd(0);
  h.frame();
  EXPECT_FLOAT_EQ(img.color().a, 0.8f);
  // Only finger 1 still counts, so one step of 1.8 is added to the two before it. One remaining
  // finger is also enough to keep the button looking pressed.
  EXPECT_NEAR(yawOf(pivot), 3 * 1.8f, 1e-3f);
  h.touchEnd(1);
  h.frame(2);
  EXPECT_FLOAT_EQ(img.color().a, 0.38f) << "lifted fingers no longer press it";
  EXPECT_NEAR(yawOf(pivot), 3 * 1.8f, 1e-3f);

  // On desktop the held left button turns it, once per frame, the other way for derecha.
  h.app().device().setPlatform(zep::Platform::Desktop);
  turn.direction = Directions::derecha;
  h.mouseMove({640, 360});
  h.mouseButton(0, true);
  h.frame(3);
  // The pivot stood at 3 × 1.8 = 5.4 degrees, and three frames of one step each the other way
  // bring it back to 0.
  EXPECT_NEAR(yawOf(pivot), 0, 1e-3f);
}

struct SwitchRig {
  zep::SceneObject *main, *front, *driver;
  zep::MeshRenderer* body;
  camerakontrolondis* sw;
};

SwitchRig switchRig(Harness& h, bool withBody) {
  SwitchRig r;
  r.main = &h.app().createObject("Chase");
  r.main->addComponent<zep::Camera>();
  r.front = &h.app().createObject("Front");
  // The front camera starts inactive, so the chase camera is the main one until the first tap.
  r.front->addComponent<zep::Camera>().depth = 1;
  r.front->setActive(false);
  r.driver = &h.app().createObject("Driver");
  r.body = &h.app().createObject("Cab").addComponent<zep::MeshRenderer>();
  r.sw = &button(h, "CameraButton").object().addComponent<camerakontrolondis>();
  r.sw->anacamera.reset(r.main);
  r.sw->oncamera.reset(r.front);
  r.sw->surucu.reset(r.driver);
  // Without this link the switch has to work all the same. The body exists in both cases, so the
  // test can see that an unlinked one stays visible.
  if (withBody) r.sw->kamyon.reset(r.body);
  h.frame();
  return r;
}

TEST(CameraKontrolOnDis, EachTapSwitchesViewsAndTheMainCameraFollows) {
  for (bool withBody : {true, false}) {
    Harness h;
    SwitchRig r = switchRig(h, withBody);
    SCOPED_TRACE(withBody);
    EXPECT_EQ(zep::Camera::main(h.app()), r.main->getComponent<zep::Camera>());
    h.tap({640, 360});
    EXPECT_FALSE(r.main->activeSelf());
    EXPECT_FALSE(r.driver->activeSelf());
    EXPECT_TRUE(r.front->activeSelf());
    // Going to the front view hides the body only when it was linked: enabled is false with a body
    // set and stays true without one.
    EXPECT_EQ(r.body->enabled(), !withBody);
    EXPECT_EQ(r.sw->degertik, 1);
    // The switch changes which objects are active, and the engine's main camera follows from that:
    // the front camera is now the active one.
    EXPECT_EQ(zep::Camera::main(h.app()), r.front->getComponent<zep::Camera>());
    h.tap({640, 360});
    EXPECT_TRUE(r.main->activeSelf());
    EXPECT_TRUE(r.driver->activeSelf());
    EXPECT_FALSE(r.front->activeSelf());
    EXPECT_TRUE(r.body->enabled());
    EXPECT_EQ(r.sw->degertik, 0);
    h.tap({100, 100});  // off the button
    EXPECT_EQ(r.sw->degertik, 0);
  }
}

TEST(CameraKontrolOnDis, TwoNewTouchesSwitchTwiceAndAHeldTouchOnlyOnce) {
  Harness h;
  SwitchRig r = switchRig(h, true);
  h.touchBegin(0, {640, 360});
  h.touchBegin(1, {650, 370});
  // Both touches begin on the button in the same frame and each one switches, so degertik goes
  // from 0 to 1 and back to 0.
  h.frame();
  EXPECT_TRUE(r.main->activeSelf());
  EXPECT_EQ(r.sw->degertik, 0);
  h.touchEnd(0);
  h.touchEnd(1);
  h.frame();
  // A touch held on the button switches when it begins and not again while it stays down. The view
  // therefore ends on the front camera instead of flipping from frame to frame.
  h.hold({640, 360}, 20, 2);
  EXPECT_EQ(r.sw->degertik, 1);
  EXPECT_TRUE(r.front->activeSelf());
}

TEST(TouchCamera, APinchApartMovesAlongWorldForwardWhateverTheHeading) {
  Harness h;
  // At yaw 90 the camera's own forward is +x. A move along that axis would change x, so an
  // unchanged x with a growing z proves that the world axis is used.
  zep::SceneObject& cam = objectAt(h, "Cam", {0, 2, 0}, {0, 90, 0});
  cam.addComponent<TouchCamera>();
  h.touchBegin(0, {500, 360});
  h.touchBegin(1, {700, 360});
  h.frame();
  // Each finger moves 10 pixels outwards at the same height: the gap grows from 200 to 220 while
  // the line between them keeps its angle.
  h.touchMove(0, {490, 360});
  h.touchMove(1, {710, 360});
  h.frame();
  const glm::vec3 p = cam.transform().position();
  EXPECT_NEAR(p.x, 0, 1e-5f);
  EXPECT_GT(p.z, 0) << "apart moves towards +z";
  EXPECT_NEAR(yawOf(cam), 90, 1e-3f) << "no turn of the fingers, no roll";
  EXPECT_NEAR(cam.transform().eulerAngles().z, 0, 1e-3f);

  // Turning the two fingers rolls the camera about its own forward axis, the other way.
  const glm::vec3 forward = cam.transform().forward();
  h.touchMove(0, {490, 340});
  h.touchMove(1, {710, 380});
  h.frame();
  // Read after the frame, because this static value is shared and holds the turn of the last
  // measurement. The check against 0 matters: with no turn at all, the roll comparison below would
  // pass without proving anything.
  const float turn = game::driving::DetectTouchMovement::turnAngleDelta;
  ASSERT_NE(turn, 0);
  // An unchanged forward axis means the camera rolled without also turning or tilting.
  EXPECT_NEAR(glm::dot(cam.transform().forward(), forward), 1, 1e-5f);
  EXPECT_NEAR(zep::deltaAngle(0, cam.transform().eulerAngles().z), -turn, 1e-2f);
}

struct TurntableRig {
  zep::SceneObject* item;
  zep::SceneObject* box;
  SmoothFollowCameraTouch* turn;
};

TurntableRig turntableRig(Harness& h, int boxLayer, float boxDistance = 10) {
  TurntableRig r;
  // The camera sits at the origin looking along +z, so a ray through the middle of the screen
  // meets the box straight ahead.
  objectAt(h, "Cam", {0, 0, 0}).addComponent<zep::Camera>();
  r.box = &objectAt(h, "Box", {0, 0, boxDistance});
  r.box->setLayer(boxLayer);
  r.box->addComponent<zep::BoxCollider>().size = {4, 4, 1};
  // The item that turns is not the box that is hit and has no collider, so the ray test only
  // decides whether to turn, not what to turn.
  r.item = &objectAt(h, "Item", {0, 0, 0});
  r.turn = &h.app().createObject("Turntable").addComponent<SmoothFollowCameraTouch>();
  r.turn->targetItem.reset(r.item);
  h.frame();
  return r;
}

// A drag over the middle of the screen for `frames` frames of 0.02 s: one physics step each.
void dragMiddle(Harness& h, int frames, int extraFingers = 0) {
  h.dt = 0.02f;
  h.touchBegin(0, {640, 360});
  for (int i = 1; i <= extraFingers; ++i) h.touchBegin(i, {100.0f * i, 100});
  h.frame();
  for (int f = 1; f <= frames; ++f) {
    // The offset grows by 3 pixels per frame, so the finger moves on each of them. Extra fingers
    // stay where they were put and matter by their number alone.
    h.touchMove(0, {640.0f + 3 * f, 360});
    h.frame();
  }
}

TEST(TouchTurntable, TurnsWhileOneFingerDragsOverSomethingInFrontOfTheMainCamera) {
  struct Case {
    const char* what;
    int layer;
    float distance;
    int extraFingers;
    float turn;
  };
  // A box in reach gives 3 degrees for each of the four moving frames, 12 in all; the frame in
  // which the touch begins adds nothing. At distance 60 the near face of the box is at 59.5, still
  // beyond the reach of 50.
  const Case cases[] = {
      {"a box in reach", 0, 10, 0, 4 * 3.0f},
      {"a box on ignored layer 2", 2, 10, 0, 0},
      {"a box on ignored layer 8", 8, 10, 0, 0},
      {"a box beyond 50 units", 0, 60, 0, 0},
      {"two fingers", 0, 10, 1, 0},
  };
  for (const Case& c : cases) {
    Harness h;
    TurntableRig r = turntableRig(h, c.layer, c.distance);
    dragMiddle(h, 4, c.extraFingers);
    EXPECT_NEAR(turned(0, yawOf(*r.item)), c.turn, 1e-3f) << c.what;
  }
  // The mask is inverted once, at start; rotatecamera is the same turntable.
  Harness h;
  TurntableRig r = turntableRig(h, 0);
  // 260 has bits 2 and 8 set, the two ignored layers of the table above. After the inversion the
  // mask holds the layers the ray may hit, so inverting it a second time would swap the two sets.
  EXPECT_EQ(r.turn->layerMask, ~260);
  auto& twin = h.app().createObject("Twin").addComponent<rotatecamera>();
  // Here the box under the finger is also the object that turns. After two steps it has turned 6
  // degrees and still lies under the ray.
  twin.targetItem.reset(r.box);
  dragMiddle(h, 2);
  EXPECT_NEAR(turned(0, yawOf(*r.box)), 2 * 3.0f, 1e-3f);
}

TEST(TouchTurntable, RunsInThePhysicsStepSoAPausedGameTurnsNothing) {
  Harness h;
  TurntableRig r = turntableRig(h, 0);
  EXPECT_TRUE(zep::ComponentRegistry::find("rotatecamera")->callbacks & zep::kFixedUpdate);
  h.app().time().setTimeScale(0);
  // The same drag turns the item by 12 degrees in a running game. At time scale 0 no physics step
  // is due, so the turntable's callback does not run.
  dragMiddle(h, 4);
  EXPECT_NEAR(yawOf(*r.item), 0, 1e-5f);
}

}  // namespace
