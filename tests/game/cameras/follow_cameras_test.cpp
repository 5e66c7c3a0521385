// Follow, orbit and look-at cameras on moving targets: where each ends up, how far it
// turns per unit of input, where it clamps, and which frame callback moves it.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "engine/math/euler.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "game/cameras/cameramove.h"
#include "game/cameras/damped_chase.h"
#include "game/cameras/orbit_math.h"
#include "game/cameras/pointer_orbit.h"
#include "game/cameras/smooth_look_at.h"
#include "game/cameras/speed_chase.h"
#include "support/harness.h"

namespace {

using namespace game::cameras;
using zep::test::Harness;

// Compares each axis by itself, so a failure names the axis that is off. A tolerance of 0 demands
// equal values, which is how the tests below show that a camera did not move at all.
void expectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Yaw in degrees. Where the expected value is 0, the tests pass this through deltaAngle, because a
// yaw just short of 360 is the same heading but would fail a plain comparison.
float heading(zep::SceneObject& o) { return o.transform().eulerAngles().y; }

zep::SceneObject& objectAt(Harness& h, const char* name, glm::vec3 p, float yaw = 0) {
  zep::SceneObject& o = h.app().createObject(name);
  o.transform().setPosition(p);
  o.transform().setEulerAngles({0, yaw, 0});
  return o;
}

TEST(ClampAngle, WrapsOnceEachWayThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  // One turn is added or removed before the clamp, so -370 becomes -10 and 370 becomes 10. For
  // -730 a single turn leaves -370, which clamps to -30; a full wrap would give -10. Likewise 720
  // leaves 360 and clamps to 85. 359 is not past a full turn, so it clamps to 80 and is not read
  // as -1.
  const Case cases[] = {
      {-370, -30, 85, -10}, {370, -30, 85, 10}, {-730, -30, 85, -30},
      {720, -30, 85, 85},   {40, 45, 45, 45},   {359, 10, 80, 80},
  };
  for (const Case& c : cases) {
    // Three classes carry their own ClampAngle, so the one table runs against each of them; a
    // change to one copy has to keep the same results.
    EXPECT_FLOAT_EQ(CameraOrbitCar::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    EXPECT_FLOAT_EQ(camera::ClampAngle(c.angle, c.min, c.max), c.expected);
    EXPECT_FLOAT_EQ(cameramove::ClampAngle(c.angle, c.min, c.max), c.expected);
  }
}

TEST(DampedChase, SwingsTheShortWayAndEndsBehindTheTargetAtItsDistanceAndHeight) {
  Harness h;
  h.dt = 0.02f;
  zep::SceneObject& truck = objectAt(h, "Truck", {0, 1, 0}, 350);
  zep::SceneObject& cam = objectAt(h, "Cam", {0, 6, -10}, 350);
  auto& chase = cam.addComponent<SmoothFollow3>();
  chase.target.reset(&truck);
  // This frame lets the component start with truck and camera both at yaw 350. The turn that
  // follows is then the only heading error left to damp.
  h.frame();
  truck.transform().setEulerAngles({0, 10, 0});
  h.dt = 0.5f / 3.0f;  // rotationDamping 3 × dt = 0.5: half of the 20 degrees
  h.frame();
  // From 350 to 10 the short way is +20 degrees, and half of it lands on 360, the same as 0. The
  // long way is -340 degrees, and half of that would land on 180.
  EXPECT_NEAR(zep::deltaAngle(heading(cam), 0), 0, 0.05f) << "through 0, not through 180";

  // Back to a small step for settling. With rotationDamping 3 each frame leaves 1 - 3 × 0.02 =
  // 0.94 of the heading error, so ten seconds reduce it to practically nothing.
  h.dt = 0.02f;
  truck.transform().setPosition({5, 2, 7});
  h.seconds(10);
  // The rest position is worked out from the truck's final yaw of 10: go back along its forward
  // axis by distance, then up by height. Both lengths are read from the component, so the check
  // does not depend on their defaults.
  const glm::vec3 back = truck.transform().position() -
                         zep::eulerToQuat({0, 10, 0}) * glm::vec3(0, 0, 1) * chase.distance;
  expectNear(cam.transform().position(), back + glm::vec3(0, chase.height, 0), 1e-2f);
  // The camera aims at the truck's own position, with no raised look point. SpeedChase below
  // differs in this.
  const glm::vec3 look = glm::normalize(truck.transform().position() - cam.transform().position());
  expectNear(cam.transform().forward(), look);

  // SmoothFollowmy is the same camera under another name.
  zep::SceneObject& twin = objectAt(h, "Twin", {0, 6, -10}, 350);
  // The twin starts from the first pose, not from where the other camera has come to rest, so
  // agreement shows that the resting place does not depend on the path taken to it.
  twin.addComponent<SmoothFollowmy>().target.reset(&truck);
  h.seconds(10);
  expectNear(twin.transform().position(), cam.transform().position(), 1e-3f);
}

// Plain pointers to objects living in the harness's app, so a rig must not be used after its
// Harness is gone.
struct SpeedRig {
  zep::SceneObject* truck;
  zep::RigidBody* body;
  zep::SceneObject* cam;
  SmoothFollow2* chase;
};

SpeedRig speedRig(Harness& h, float speed, float multiplier) {
  SpeedRig r;
  r.truck = &objectAt(h, "Truck", {0, 1, 0});
  r.body = &r.truck->addComponent<zep::RigidBody>();
  // With gravity on, the truck would fall and its velocity would gain a downward part, which would
  // upset both the speed and the height that the tests rely on.
  r.body->useGravity = false;
  r.cam = &objectAt(h, "Cam", {0, 6, -20});
  r.chase = &r.cam->addComponent<SmoothFollow2>();
  r.chase->target.reset(r.truck);
  r.chase->parentRigidbody.reset(r.body);
  r.chase->distanceMultiplier = multiplier;
  r.chase->lookAtHeight = 1.5f;
  // The chase starts while the body is still at rest; the speed is set only afterwards, so the
  // distance has to grow from its base value.
  h.frame();
  r.body->setVelocity({0, 0, speed});
  return r;
}

TEST(SpeedChase, TheDistanceGrowsWithTheBodysSpeedAndSettlesAtTheBaseWithoutIt) {
  struct Case {
    float speed, multiplier, distance;
  };
  // The expected distance is 20 + speed × multiplier: 10 × 0.5 adds 5 and 30 × 0.5 adds 15. The
  // last case has speed but a multiplier of 0, which shows that speed alone changes nothing.
  const Case cases[] = {{0, 0.5f, 20}, {10, 0.5f, 25}, {30, 0.5f, 35}, {30, 0, 20}};
  for (const Case& c : cases) {
    Harness h;
    h.dt = 0.02f;
    SpeedRig r = speedRig(h, c.speed, c.multiplier);
    h.seconds(2);
    SCOPED_TRACE(c.speed);
    // With distanceSnapTime 0 the spring follows almost at once.
    EXPECT_NEAR(r.chase->usedDistance, c.distance, 0.05f);
    // The truck drives along +z at heading 0, so the gap in z is the whole horizontal distance.
    // Both positions are read after the same frame; otherwise the truck's own travel would show up
    // as an error.
    const glm::vec3 t = r.truck->transform().position(), p = r.cam->transform().position();
    EXPECT_NEAR(t.z - p.z, c.distance, 0.05f);
    EXPECT_NEAR(r.chase->lookAtVector.y, 1.5f, 0);
    // The aim point lies lookAtHeight above the truck, so 1.5 is added to the target before the
    // direction is taken.
    const glm::vec3 look = glm::normalize(t + glm::vec3(0, 1.5f, 0) - p);
    expectNear(r.cam->transform().forward(), look);
  }
}

TEST(SpeedChase, TheHeadingSpringFollowsATurnAndAMissingBodyStopsTheStep) {
  Harness h;
  h.dt = 0.02f;
  // Speed 0 and multiplier 0 keep the distance at its base of 20, so only the heading spring is at
  // work here.
  SpeedRig r = speedRig(h, 0, 0);
  h.seconds(1);
  r.truck->transform().setEulerAngles({0, 90, 0});
  h.frame();
  // One frame after a 90 degree turn the heading must have left 0 but not reached halfway. The
  // lower bound catches a spring that does not react, the upper one a camera that snaps round.
  const float early = heading(*r.cam);
  EXPECT_GT(early, 0.5f);
  EXPECT_LT(early, 45.0f) << "a spring, not a jump";
  h.seconds(3);
  EXPECT_NEAR(heading(*r.cam), 90, 0.05f);
  // At heading 90 the truck's forward is +x, so 20 behind it is x = -20 with z back at 0. The
  // height 6 is 5 above the truck, which stands at y = 1.
  expectNear(r.cam->transform().position(), {-20, 6, 0}, 0.05f);

  // The target stays set, so it is the missing body alone that stops the step.
  r.chase->parentRigidbody.reset(nullptr);
  const glm::vec3 before = r.cam->transform().position();
  auto state = [&] {
    // Copies the springs' working values as well as the results. A step that left the camera in
    // place but still advanced a velocity would make it jump once a body was set again.
    const SmoothFollow2& c = *r.chase;
    return std::vector<float>{c.wantedHeight,         c.currentHeight,   c.wantedRotationAngle,
                              c.currentRotationAngle, c.yVelocity,       c.zVelocity,
                              c.usedDistance,         c.wantedPosition.x};
  };
  const std::vector<float> held = state();
  // Moves and turns the truck far away, so that a step which still ran would show in the camera's
  // position or in the saved values.
  r.truck->transform().setPosition({50, 4, 50});
  r.truck->transform().setEulerAngles({0, 180, 0});
  // Three frames, not one, so that a message written on each frame would be counted three times
  // below.
  h.frame(3);
  expectNear(r.cam->transform().position(), before, 0);
  EXPECT_EQ(state(), held) << "the step does nothing, its springs included";
  size_t lines = 0;
  for (const auto& line : h.log().lines())
    if (line.find("SmoothFollow2") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1u) << "the missing body is logged once";
}

TEST(CameraOrbitCar, ThePointerTurnsItScrollStepsTheRadiusAndRightShiftHoldsTheView) {
  Harness h;
  zep::SceneObject& car = objectAt(h, "Car", {1, 0, 2});
  zep::SceneObject& cam = objectAt(h, "Cam", {0, 0, 0});
  auto& orbit = cam.addComponent<CameraOrbitCar>();
  orbit.target_Car.reset(&car);
  h.mouseMove({100, 100});
  // Settles the pointer at its starting place. The next frame then sees exactly 10 pixels of
  // travel, and orbit.x holds that one step and nothing from before.
  h.frame();
  h.mouseMove({110, 100});  // 10 pixels: the "Mouse X" axis reads 1
  h.frame();
  EXPECT_FLOAT_EQ(orbit.x, 250 * 0.02f);
  expectNear(cam.transform().position(),
             orbitPosition(pitchYaw(0, orbit.x), 6, car.transform().position()));
  // The pointer drops 500 pixels, or 50 axis units. At 50 × 120 × 0.02 that asks for 120 degrees
  // of pitch, well past the limit of 85.
  h.mouseMove({110, -400});  // far down: pitch up to the upper limit
  h.frame();
  EXPECT_FLOAT_EQ(orbit.y, 85);

  h.keyDown(zep::Key::RightShift);
  // A frame with Shift already down passes before the pointer moves, so the 190 pixels that follow
  // fall entirely within the hold.
  h.frame();
  h.mouseMove({300, 0});
  h.frame();
  EXPECT_FLOAT_EQ(orbit.x, 5) << "held while Shift is down";
  orbit.xSpeed = 40;  // the scene's own gains are not what comes back
  h.keyUp(zep::Key::RightShift);
  h.frame();
  EXPECT_EQ(orbit.xSpeed, 250);
  EXPECT_EQ(orbit.ySpeed, 120);

  orbit.target_Car.reset(nullptr);  // the scroll works without a target, without limit
  // Each notch takes 1 off the radius, so eight of them carry 6 through zero to -2.
  for (int i = 0; i < 8; ++i) {
    h.scroll(1);
    h.frame();
  }
  // Half a notch backwards still adds a whole 1, giving -1: the sign of the scroll counts, not its
  // size. The second frame has no scroll and must leave the radius alone.
  h.scroll(-0.5f);
  h.frame();
  h.frame();
  EXPECT_EQ(orbit.distance, 6 - 8 + 1);
}

TEST(PointerOrbitCamera, DefaultLimitsHoldPitchAndRadiusAndOnlyTheMiddleButtonTurns) {
  Harness h;
  zep::SceneObject& car = objectAt(h, "Car", {0, 0, 0});
  zep::SceneObject& cam = objectAt(h, "Cam", {0, 5, -5}, 30);
  auto& orbit = cam.addComponent<camera>();
  orbit.cam_target.reset(&car);
  h.frame();
  EXPECT_FLOAT_EQ(orbit.x, 30) << "starts from the camera's yaw";
  h.mouseMove({50, 50});
  h.frame();
  EXPECT_FLOAT_EQ(orbit.x, 30) << "no middle button, no turn";
  // Button 2 is the middle one. Pointer and wheel then move in the same frame, so turn, pitch and
  // zoom are tested together.
  h.mouseButton(2, true);
  h.mouseMove({60, 80});
  h.scroll(5);
  h.frame();
  EXPECT_FLOAT_EQ(orbit.x, 30 + 250 * 0.02f);
  // The pointer rose 30 pixels and the wheel moved by 5, yet pitch reads 45 and radius 12, because
  // the default limits leave neither of them room to change.
  EXPECT_FLOAT_EQ(orbit.y, 45);
  EXPECT_FLOAT_EQ(orbit.cam_distance, 12);
  // The camera looks at a point cam_target_height above the target from 12 away.
  const glm::vec3 centre{0, 1, 0};
  EXPECT_NEAR(glm::distance(cam.transform().position(), centre), 12, 1e-3f);
  expectNear(cam.transform().forward(), glm::normalize(centre - cam.transform().position()));

  orbit.min_cam_distance = 4;  // wider limits: the wheel zooms at a frame-time rate
  h.scroll(1);
  h.frame();
  // One notch reads 0.1 on the scroll axis, and the step is scaled by frame time. At a frame of
  // 0.02 s it is 0.1 × 20 × 0.02 × 20 = 0.8, which would leave a radius of 11.2.
  EXPECT_NEAR(orbit.cam_distance, 12 - 1 * 0.1f * 20 * h.dt * 20, 1e-4f);
}

// Physics must never turn a camera these components steer.
TEST(SteeredCameras, LockTheRotationOfABodyOnTheCameraAtStart) {
  Harness h;
  // The pointer argument exists only so that the compiler can deduce C; it is null and is never
  // read. The body is added before the component, so it is already there when the component
  // starts.
  auto lockedAfterStart = [&h]<class C>(C*) {
    zep::SceneObject& cam = objectAt(h, "Cam", {0, 5, -5});
    auto& body = cam.addComponent<zep::RigidBody>();
    cam.addComponent<C>();
    h.frame();
    return body.freezeRotation;
  };
  EXPECT_TRUE(lockedAfterStart(static_cast<camera*>(nullptr))) << "camera";
  EXPECT_TRUE(lockedAfterStart(static_cast<cameramove*>(nullptr))) << "cameramove";
  EXPECT_TRUE(lockedAfterStart(static_cast<SmoothLookAtmy*>(nullptr))) << "SmoothLookAtmy";
}

struct MoveRig {
  zep::SceneObject* target;
  zep::SceneObject* cam;
  cameramove* orbit;
};

MoveRig moveRig(Harness& h) {
  MoveRig r;
  r.target = &objectAt(h, "Truck", {0, 0, 0});
  r.cam = &objectAt(h, "Cam", {0, 0, 0});
  // The orbit takes its first pitch from the camera, which is why the tests expect y to be 30
  // before a finger has moved.
  r.cam->transform().setEulerAngles({30, 0, 0});
  r.cam->addComponent<zep::Camera>();
  r.orbit = &r.cam->addComponent<cameramove>();
  r.orbit->target.reset(r.target);
  // Runs the start and one step of cameramove. Tests that depend on frame time must therefore set
  // h.dt before they call moveRig.
  h.frame();
  return r;
}

TEST(CameraMove, OneFingerTurnsOnlyInTheControlAreaByAFixedGainPerPixel) {
  // 1280 × 720: the area is x in [426.7, 914.3], y ≥ 240.
  struct Case {
    glm::vec2 from;
    bool turns;
  };
  // The first point is inside the area. Each of the others breaks one bound: y 200 is below 240, x
  // 400 is left of 426.7 and x 930 is right of 914.3.
  const Case cases[] = {
      {{640, 400}, true},
      {{640, 200}, false},
      {{400, 400}, false},
      {{930, 400}, false},
  };
  // Both frame times must give the same angles, so 0.02 is a constant in the gain and not the
  // frame time.
  for (float dt : {1.0f / 60, 1.0f / 20}) {
    for (const Case& c : cases) {
      Harness h;
      h.dt = dt;
      MoveRig r = moveRig(h);
      h.touchBegin(0, c.from);
      h.frame();
      h.touchMove(0, c.from + glm::vec2(4, 2));
      h.frame();
      SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " dt " << dt);
      // Four pixels right give 4 × 175 × 0.02 = 14 degrees of yaw. Two pixels up take 2 × 75 ×
      // 0.02 = 3 degrees off the pitch, leaving 27.
      EXPECT_FLOAT_EQ(r.orbit->x, c.turns ? 4 * 175 * 0.02f : 0);
      EXPECT_FLOAT_EQ(r.orbit->y, c.turns ? 30 - 2 * 75 * 0.02f : 30);
    }
  }
}

TEST(CameraMove, TheCameraGlidesToItsPlaceAndStopsWhileTheGameIsPaused) {
  Harness h;
  h.dt = 0.02f;
  MoveRig r = moveRig(h);
  // cameraSpeed 5 × 0.02: a tenth of the way per frame.
  const glm::vec3 wanted = orbitPosition(pitchYaw(30, 0), 1.5f, {0, 0, 0});
  expectNear(r.cam->transform().position(), wanted * 0.1f);
  h.app().time().setTimeScale(0);
  h.frame(5);
  expectNear(r.cam->transform().position(), wanted * 0.1f);
  h.app().time().setTimeScale(1);
  // Three seconds are 150 frames, and 0.9 to the power 150 leaves about a ten-millionth of the way
  // still to go.
  h.seconds(3);
  expectNear(r.cam->transform().position(), wanted);
  // Without a Camera on its object it does nothing.
  h.app().destroy(*r.cam->getComponent<zep::Camera>());
  // A frame passes between removing the Camera and moving the object, so that the position set
  // next is judged with the Camera already gone.
  h.frame();
  r.cam->transform().setPosition({9, 9, 9});
  h.frame(2);
  expectNear(r.cam->transform().position(), {9, 9, 9});
}

TEST(CameraMove, ScrollZoomsRelativelyWithinLimitsAndAPinchStepRunsOncePerMovingFingerInTheArea) {
  Harness h;
  MoveRig r = moveRig(h);
  r.orbit->maxDistance = 3;
  h.scroll(10);  // axis 1: the radius doubles, then is clamped
  h.frame();
  EXPECT_FLOAT_EQ(r.orbit->distance, 3);
  // The zoom step is proportional to the current radius: 3 - 0.5 × 3 = 1.5. It leaves the radius
  // well below the maximum, ready for the pinch.
  h.scroll(-5);  // axis -0.5: halved
  h.frame();
  EXPECT_FLOAT_EQ(r.orbit->distance, 1.5f);

  r.orbit->pinchSpeed = 2;
  h.touchBegin(0, {600, 400});  // in the area
  h.touchBegin(1, {100, 100});  // outside it
  h.frame();
  // Finger 0 moves by (6, 8), which has length 10, while finger 1 rests outside the area. Only one
  // finger can therefore trigger a pinch step, and the same movement also turns the camera.
  h.touchMove(0, {606, 408});  // the fingers move apart by a delta of length 10
  h.frame();
  EXPECT_FLOAT_EQ(r.orbit->x, 6 * 175 * 0.02f) << "the finger in the area turns it";
  EXPECT_FLOAT_EQ(r.orbit->curDist, glm::distance(glm::vec2(606, 408), glm::vec2(100, 100)));
  // The step ends by storing the present finger gap as the last one, so the next comparison starts
  // from here.
  EXPECT_FLOAT_EQ(r.orbit->lastDist, r.orbit->curDist);
  // 1.5 + 10 × 2 / 10 = 3.5 lies above maxDistance 3. The pinch is added after the limits were
  // applied, so the excess shows for one frame.
  EXPECT_FLOAT_EQ(r.orbit->distance, 1.5f + 10 * 2 / 10.0f) << "one pinch step";
  h.frame();
  EXPECT_FLOAT_EQ(r.orbit->distance, 3) << "brought back within the limits next frame";
}

TEST(SmoothLookAt, TurnsGraduallyOrAtOnceAndLeavesTheCameraWhereItIs) {
  for (bool smooth : {true, false}) {
    Harness h;
    h.dt = 0.02f;
    zep::SceneObject& target = objectAt(h, "Target", {10, 0, 0});
    zep::SceneObject& cam = objectAt(h, "Cam", {0, 0, 0});
    auto& look = cam.addComponent<SmoothLookAtmy>();
    look.target.reset(&target);
    look.smooth = smooth;
    h.frame();
    SCOPED_TRACE(smooth);
    // 90 degrees to turn; a smooth step covers damping × dt = 12 % of what is left.
    if (smooth)
      EXPECT_NEAR(heading(cam), 90 * 0.12f, 0.5f);
    else
      EXPECT_NEAR(heading(cam), 90, 1e-3f);
    // At 12 % a frame, 150 frames leave a negligible part of the 90 degrees, so the smooth camera
    // ends where the instant one already was.
    h.seconds(3);
    EXPECT_NEAR(heading(cam), 90, 0.01f);
    expectNear(cam.transform().position(), {0, 0, 0}, 0);
  }
}

// A target moved in update: a camera that runs in late update sees this frame's place.
class Mover : public zep::Behaviour {
  ZEP_COMPONENT(Mover)
 public:
  // Moves one unit per frame whatever the frame time, so it keeps going while the game is paused;
  // the last test needs that.
  void update() override { transform().translate({0, 0, 1}, zep::Space::World); }
};
ZEP_REGISTER(Mover, "test.Mover") {}

TEST(FollowCameras, RunAfterThePerFrameWorkAndTheirDampingHoldsWhileTheGameIsPaused) {
  Harness h;
  zep::SceneObject& truck = objectAt(h, "Truck", {0, 0, 0});
  truck.addComponent<Mover>();
  zep::SceneObject& cam = objectAt(h, "Cam", {0, 5, -10});
  auto& chase = cam.addComponent<SmoothFollow3>();
  chase.target.reset(&truck);
  zep::SceneObject& orbitCam = objectAt(h, "Orbit", {0, 0, 0});
  orbitCam.addComponent<CameraOrbitCar>().target_Car.reset(&truck);
  h.frame(3);
  // The truck moves a whole unit per frame. A camera placed before that move would be off by 1,
  // far outside this tolerance.
  EXPECT_NEAR(cam.transform().position().z, truck.transform().position().z - 10, 1e-4f);
  EXPECT_NEAR(orbitCam.transform().position().z, truck.transform().position().z - 6, 1e-4f);
  EXPECT_TRUE(zep::ComponentRegistry::find("SmoothFollow3")->callbacks & zep::kLateUpdate);
  EXPECT_TRUE(zep::ComponentRegistry::find("cameramove")->callbacks & zep::kUpdate);
  EXPECT_FALSE(zep::ComponentRegistry::find("cameramove")->callbacks & zep::kLateUpdate);

  h.app().time().setTimeScale(0);  // the mover goes on, in game time nothing passes
  chase.target.reset(&objectAt(h, "Elsewhere", {40, 0, 0}, 90));
  const glm::vec3 held = cam.transform().position();
  h.frame(3);
  EXPECT_NEAR(cam.transform().position().y, held.y, 1e-5f) << "height damping needs time";
  // The new target faces 90, but with no game time the damped heading covers none of the way.
  // Position along the ground is not damped and may jump at once, so only height and heading are
  // compared.
  EXPECT_NEAR(zep::deltaAngle(heading(cam), 0), 0, 1e-3f);
}

}  // namespace
