// One step of each camera kind on the headless App, with a finger dragging in the middle
// of the screen (and a second one resting), the pointer moving and the wheel turning, so
// every kind has work to do. Each benchmark times the component's own callback; the frame
// around it is not counted.
#include <benchmark/benchmark.h>

#include "engine/app/app.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_image.h"
#include "game/cameras/camera_tumble.h"
#include "game/cameras/camerakontrolondis.h"
#include "game/cameras/cameramove.h"
#include "game/cameras/damped_chase.h"
#include "game/cameras/finger_orbits.h"
#include "game/cameras/pivot_turners.h"
#include "game/cameras/pointer_orbit.h"
#include "game/cameras/smooth_look_at.h"
#include "game/cameras/speed_chase.h"
#include "game/cameras/touch_camera.h"
#include "game/cameras/touch_look.h"
#include "game/cameras/touch_turntable.h"

namespace {

using namespace game::cameras;

// Each benchmark goes through stepOf, which builds a fresh Rig, adds one camera component to the
// rig's camera object, lets a setup lambda fill its references, plays two input frames and then
// calls the chosen callback in the timed loop. No frame runs between timed calls, so the input
// stays as the second frame left it, while the component's own state carries over from call to
// call. The references must be set before the input frames, because the component is already part
// of the scene when they run.
zep::AppConfig config() {
  zep::AppConfig c;
  c.inMemoryPrefs = true;
  return c;
}

// The member order matters: target and cam are references to objects created by app, so app has to
// be initialised first. The app owns both objects and they go with it at the end of the benchmark.
struct Rig {
  zep::App app{config()};
  zep::SceneObject& target = app.createObject("Target");
  zep::SceneObject& cam = app.createObject("Cam");

  Rig() {
    // Seen from the camera, the target is 1 to the side, 2 lower and 18 ahead, and turned by 30
    // degrees, so the two do not start out lined up.
    target.transform().setPosition({1, 0, 12});
    target.transform().setEulerAngles({0, 30, 0});
    target.addComponent<zep::BoxCollider>().size = {6, 6, 1};
    auto& body = target.addComponent<zep::RigidBody>();
    // Kinematic, so gravity does not pull the target from its place during the input frames.
    body.isKinematic = true;
    cam.transform().setPosition({0, 2, -6});
    cam.addComponent<zep::Camera>();
  }

  // Two frames: fingers down, then the first one moving; the input stays for the steps.
  void input() {
    zep::FrameInput f;
    f.touches = {{0, {640, 400}, {0, 0}, zep::TouchPhase::Began},
                 {1, {900, 500}, {0, 0}, zep::TouchPhase::Began}};
    f.mousePosition = {100, 100};
    f.keyEvents = {{zep::Key::Q, true}};
    f.mouseEvents = {{2, true}};
    app.frame(f);
    // The first finger travels by (4, 2) pixels and the pointer by (10, 4), both measured from the
    // frame before.
    f.touches[0] = {0, {644, 402}, {0, 0}, zep::TouchPhase::Moved};
    f.touches[1].phase = zep::TouchPhase::Stationary;
    f.mousePosition = {110, 104};
    // Key and button events are changes, not states. Q and button 2 went down once and no release
    // is sent, so repeating the events here would report a second press.
    f.keyEvents.clear();
    f.mouseEvents.clear();
    // The wheel turns in the last frame only, which is the one the timed steps read.
    f.scroll = 1;
    app.frame(f);
  }
};

// C is named by the caller and Setup is deduced from the lambda. The member pointer picks which
// callback is timed, so it must be the one in which that camera does its work. The library may
// call a benchmark several times to settle the iteration count, and each call gets its own Rig.
template <class C, class Setup>
void stepOf(benchmark::State& state, Setup setup, void (C::*step)()) {
  Rig rig;
  C& c = rig.cam.addComponent<C>();
  setup(rig, c);
  rig.input();
  for (auto _ : state) {
    (c.*step)();
    // Makes the compiler treat memory as read here, so the step's writes cannot be optimised away.
    benchmark::ClobberMemory();
  }
}

void BM_DampedChase(benchmark::State& s) {
  stepOf<SmoothFollow3>(
      s, [](Rig& r, SmoothFollow3& c) { c.target.reset(&r.target); }, &SmoothFollow3::lateUpdate);
}
void BM_SpeedChase(benchmark::State& s) {
  stepOf<SmoothFollow2>(
      s,
      [](Rig& r, SmoothFollow2& c) {
        c.target.reset(&r.target);
        // Not null, since the rig puts a RigidBody on the target itself.
        c.parentRigidbody.reset(r.target.getComponent<zep::RigidBody>());
        c.distanceMultiplier = 0.25f;
      },
      &SmoothFollow2::lateUpdate);
}
void BM_PointerOrbitCar(benchmark::State& s) {
  stepOf<CameraOrbitCar>(
      s, [](Rig& r, CameraOrbitCar& c) { c.target_Car.reset(&r.target); },
      &CameraOrbitCar::lateUpdate);
}
void BM_PointerOrbitMiddleButton(benchmark::State& s) {
  stepOf<camera>(
      s, [](Rig& r, camera& c) { c.cam_target.reset(&r.target); }, &camera::lateUpdate);
}
void BM_TouchOrbit(benchmark::State& s) {
  stepOf<cameramove>(
      s,
      [](Rig& r, cameramove& c) {
        c.target.reset(&r.target);
        c.pinchSpeed = 0.5f;
      },
      &cameramove::update);
}
void BM_LookAt(benchmark::State& s) {
  stepOf<SmoothLookAtmy>(
      s, [](Rig& r, SmoothLookAtmy& c) { c.target.reset(&r.target); }, &SmoothLookAtmy::lateUpdate);
}
// fixedUpdate is called directly, so no physics step runs between the timed calls.
void BM_TouchTurntable(benchmark::State& s) {
  // The ray from the main camera through the finger hits the target's box.
  stepOf<SmoothFollowCameraTouch>(
      s, [](Rig& r, SmoothFollowCameraTouch& c) { c.targetItem.reset(&r.target); },
      &SmoothFollowCameraTouch::fixedUpdate);
}
// The empty setup leaves the component on its default fields, with the rig's two touches as input.
void BM_TouchCameraRollAndPinch(benchmark::State& s) {
  stepOf<TouchCamera>(
      s, [](Rig&, TouchCamera&) {}, &TouchCamera::lateUpdate);
}
void BM_TouchLook(benchmark::State& s) {
  stepOf<TouchLook>(
      s, [](Rig&, TouchLook&) {}, &TouchLook::update);
}
void BM_RightHalfOrbit(benchmark::State& s) {
  stepOf<touchorbit>(
      s,
      [](Rig& r, touchorbit& c) {
        c.target.reset(&r.target);
        c.xspeed = 10;
      },
      &touchorbit::update);
}
void BM_BandOrbit(benchmark::State& s) {
  stepOf<rotatecamera2>(
      s, [](Rig& r, rotatecamera2& c) { c.target.reset(&r.target); }, &rotatecamera2::lateUpdate);
}
void BM_Tumble(benchmark::State& s) {
  stepOf<CameraTumble>(
      s, [](Rig& r, CameraTumble& c) { c.pivotPoint.reset(&r.target); }, &CameraTumble::update);
}
void BM_KeyTurn(benchmark::State& s) {
  stepOf<RotateCameramy>(
      s, [](Rig&, RotateCameramy&) {}, &RotateCameramy::update);
}
void BM_HeldTurnButton(benchmark::State& s) {
  stepOf<CameraKontrolDondurme>(
      s,
      [](Rig& r, CameraKontrolDondurme& c) {
        // Replaces the rig's camera position for this benchmark, because the button image sits on
        // the camera object itself.
        r.cam.transform().setLocalPosition({0.5f, 0.5f, 0});
        r.cam.addComponent<zep::UiImage>().setPixelInset({-100, -100, 400, 200});
        c.cameraTarget.reset(&r.target);
      },
      &CameraKontrolDondurme::update);
}
void BM_CameraSwitchButton(benchmark::State& s) {
  // No new touch in the timed steps: the per-frame cost of watching for one.
  stepOf<camerakontrolondis>(
      s,
      [](Rig& r, camerakontrolondis& c) {
        r.cam.addComponent<zep::UiImage>().setPixelInset({0, 0, 100, 100});
        c.anacamera.reset(&r.cam);
        // The rig has only two objects, so the target fills both of these references.
        c.oncamera.reset(&r.target);
        c.surucu.reset(&r.target);
      },
      &camerakontrolondis::update);
}

// A benchmark runs only if it is registered here; a new function without its line would compile
// and be left out.
BENCHMARK(BM_DampedChase);
BENCHMARK(BM_SpeedChase);
BENCHMARK(BM_PointerOrbitCar);
BENCHMARK(BM_PointerOrbitMiddleButton);
BENCHMARK(BM_TouchOrbit);
BENCHMARK(BM_LookAt);
BENCHMARK(BM_TouchTurntable);
BENCHMARK(BM_TouchCameraRollAndPinch);
BENCHMARK(BM_TouchLook);
BENCHMARK(BM_RightHalfOrbit);
BENCHMARK(BM_BandOrbit);
BENCHMARK(BM_Tumble);
BENCHMARK(BM_KeyTurn);
BENCHMARK(BM_HeldTurnButton);
BENCHMARK(BM_CameraSwitchButton);

}  // namespace
