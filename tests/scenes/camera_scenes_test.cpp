// Cameras in the shipped scenes: every level and drive scene opens on a chase camera that
// follows its vehicle, a level's camera button switches to the vehicle's front view and
// back, the vehicle (and its trailer) stay on screen through a drive at full throttle, and
// warm camera frames allocate nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/cameras/damped_chase.h"
#include "game/cameras/speed_chase.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"
#include "scenes/touch_targets.h"
#include "support/alloc_counter.h"

namespace {

using scenes_test::ContentHarness;

std::vector<std::string> levelAndDriveScenes() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(ZEPHOLT_CONTENT_DIR "/scenes")) {
    const std::string stem = e.path().stem().string();
    if (e.path().extension() == ".json" &&
        (stem.starts_with("level_") || stem.starts_with("drive_")))
      names.push_back(stem);
  }
  std::sort(names.begin(), names.end());
  return names;
}

const zep::SceneObject* chaseTarget(const zep::SceneObject& cam) {
  if (auto* c = cam.getComponent<game::cameras::SpeedChase>()) return c->target.tryGet();
  if (auto* c = cam.getComponent<game::cameras::DampedChase>()) return c->target.tryGet();
  return nullptr;
}

bool isUnder(const zep::SceneObject* o, const zep::SceneObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

TEST(SceneCameras, EveryLevelAndDriveSceneFollowsItsVehicleAndALevelButtonSwitchesToTheFrontView) {
  const auto scenes = levelAndDriveScenes();
  ASSERT_GE(scenes.size(), 6u);
  for (const std::string& name : scenes) {
    SCOPED_TRACE(name);
    ContentHarness m(name);
    m.h.frame();
    zep::Camera* main = zep::Camera::main(m.app());
    // Place the "chase_camera" template (see its header) to give a scene its main view.
    ASSERT_NE(main, nullptr) << "no camera: place the chase_camera template";
    const zep::SceneObject* vehicle = chaseTarget(main->object());
    ASSERT_NE(vehicle, nullptr) << "the main camera does not chase anything";
    EXPECT_EQ(vehicle->tag(), "Player");
    const zep::SceneObject* front = m.app().findPath(vehicle->name() + "/FrontCamera");
    ASSERT_NE(front, nullptr) << "the vehicle has no front camera";
    EXPECT_FALSE(front->activeSelf());

    if (!name.starts_with("level_")) continue;
    m.tap("Level/CameraButton");
    EXPECT_EQ(zep::Camera::main(m.app()), front->getComponent<zep::Camera>())
        << "the camera button does not switch: a level gives it its views in an override of "
           "Level/CameraButton (see content/prefabs/chase_camera.json)";
    EXPECT_TRUE(isUnder(front, vehicle));
    m.tap("Level/CameraButton");
    EXPECT_EQ(zep::Camera::main(m.app()), main);
  }
}

// Screen point of a world point in the main view; z is the distance in front.
glm::vec3 onScreen(ContentHarness& m, const zep::SceneObject& o) {
  return zep::Camera::main(m.app())->worldToScreenPoint(o.transform().position());
}

bool inside(glm::vec3 s, int w, int h) {
  return s.z > 0 && s.x >= 0 && s.x <= static_cast<float>(w) && s.y >= 0 &&
         s.y <= static_cast<float>(h);
}

TEST(SceneCameras, TheTruckStaysOnScreenThroughADriveAtFullThrottle) {
  // Level 1 from the start to the goal, level 8 towing its trailer, then open ground at
  // top speed.
  struct Drive {
    const char* scene;
    int frames;
  };
  for (const Drive d : {Drive{"level_1", 1300}, Drive{"level_8", 900}, Drive{"drive_test", 2400}}) {
    SCOPED_TRACE(d.scene);
    ContentHarness m(d.scene);
    // Level 8's trailer stands uncoupled behind the truck: set on the hitch, it couples.
    zep::SceneObject* trailer = m.app().findPath("Trailer");
    if (trailer) trailer->transform().setPosition({0, 1, -7.6f});
    m.h.frame(10);
    m.h.touchBegin(0, m.image("Controls/Gas").screenRect(m.h.width, m.h.height).center());
    const zep::SceneObject& truck = m.h.object("Truck");
    float top = 0;
    const glm::vec2 gearUp = m.image("Controls/GearUp").screenRect(m.h.width, m.h.height).center();
    for (int f = 0; f < d.frames && m.app().sceneName() == d.scene; ++f) {
      // A gear up every two seconds, so the drive goes through every speed the truck has.
      if (f % 120 == 60) m.h.touchBegin(1, gearUp);
      if (f % 120 == 62) m.h.touchEnd(1);
      m.h.frame();
      // The run is over, or the truck is near the edge of the open ground.
      if (!m.h.object("Controls").activeSelf() || truck.transform().position().z > 180) break;
      const glm::vec3 s = onScreen(m, truck);
      ASSERT_TRUE(inside(s, m.h.width, m.h.height)) << "frame " << f << ": " << s.x << "," << s.y;
      if (trailer) {
        ASSERT_TRUE(inside(onScreen(m, *trailer), m.h.width, m.h.height)) << "frame " << f;
      }
      top = std::max(top, truck.getComponent<zep::RigidBody>()->speed());
    }
    RecordProperty(std::string("top_speed_") + d.scene, std::to_string(top));
  }
}

TEST(SceneCameras, TheMachineAndItsTrailerStayOnScreenWhileItDrives) {
  ContentHarness m("drive_simple");
  m.h.frame(10);
  m.h.touchBegin(0, m.image("Canvas/Controls/Forward").screenRect(m.h.width, m.h.height).center());
  const zep::SceneObject& machine = m.h.object("Excavator");
  const zep::SceneObject& trailer = m.h.object("Trailer");
  for (int f = 0; f < 600; ++f) {
    m.h.frame();
    ASSERT_TRUE(inside(onScreen(m, machine), m.h.width, m.h.height)) << "frame " << f;
    ASSERT_TRUE(inside(onScreen(m, trailer), m.h.width, m.h.height)) << "frame " << f;
  }
}

TEST(SceneCameras, WarmFramesOfEveryCameraKindAllocateNothing) {
  ContentHarness m("camera_test");
  m.h.frame(10);
  // One finger dragging in the middle of the screen, a second one still, Q held, the
  // middle button down and the wheel turning: every camera in the scene has work to do.
  m.h.touchBegin(0, {640, 400});
  m.h.touchBegin(1, {900, 500});
  m.h.keyDown(zep::Key::Q);
  m.h.mouseButton(2, true);
  m.h.frame(5);
  auto frames = [&](int n, int from) {
    for (int f = 0; f < n; ++f) {
      m.h.touchMove(0, {640.0f + static_cast<float>((from + f) % 40), 400});
      m.h.mouseMove({static_cast<float>((from + f) % 30), 0});
      m.h.scroll(f % 2 ? 1.0f : -1.0f);
      m.h.frame();
    }
  };
  frames(30, 0);
  zep::test::AllocationCount count;
  frames(120, 30);
  EXPECT_EQ(count.allocations(), 0u);
}

TEST(SceneCameras, TheCameraTestButtonsAndTheDrivingControlsKeepApartOnEveryScreen) {
  for (const scenes_test::ScreenSize s : scenes_test::kScreens) {
    SCOPED_TRACE(scenes_test::sizeName(s));
    auto m = scenes_test::openOn("camera_test", s);
    auto targets = scenes_test::shownTargets(
        *m, {"Controls/Gas", "Controls/Brake", "Controls/Handbrake", "Controls/GearUp",
             "Controls/GearDown", "CameraButton", "TurnLeftButton", "TurnRightButton"});
    targets.push_back(scenes_test::wheelTarget(*m, "Controls/Wheel"));
    scenes_test::expectApartOnScreen(targets, s.W, s.H);
  }
}

// The top-down view: its button looks straight down on the truck, heading up the screen,
// with the truck and its trailer on the screen (landscape and portrait), also while it
// drives; the camera button's own two views stay and a tap on it leaves the top view; the
// front view's hidden cab shows from above; the end of the run gives the chase view back.
TEST(SceneCameras, TheTopViewLooksDownOnTheRigAndGivesTheCameraButtonsViewsBack) {
  for (const scenes_test::ScreenSize s : {scenes_test::ScreenSize{1280, 720}, {1080, 2340}}) {
    SCOPED_TRACE(scenes_test::sizeName(s));
    auto opened = scenes_test::openOn("level_8", s);
    ContentHarness& m = *opened;
    zep::SceneObject& trailer = m.h.object("Trailer");
    trailer.transform().setPosition({0, 1, -7.6f});  // on the hitch: it couples
    m.h.frame(10);
    zep::Camera* chase = zep::Camera::main(m.app());
    const zep::Camera* top = m.h.object("Level/TopCamera").getComponent<zep::Camera>();
    const zep::Camera* front = m.h.object("Truck/FrontCamera").getComponent<zep::Camera>();
    const zep::MeshRenderer* cab = m.h.object("Truck/Cab").getComponent<zep::MeshRenderer>();
    const zep::Transform& truck = m.h.object("Truck").transform();

    m.tap("Level/CameraButton/TopView");
    ASSERT_EQ(zep::Camera::main(m.app()), top);
    EXPECT_NEAR(glm::dot(top->object().transform().forward(), glm::vec3(0, -1, 0)), 1.0f, 1e-3f);
    auto rigOnScreen = [&](const char* when) {
      const glm::vec3 a = top->worldToScreenPoint(truck.position() + truck.forward() * 3.5f);
      const glm::vec3 b = top->worldToScreenPoint(truck.position() - truck.forward() * 3.5f);
      EXPECT_GT(a.y, b.y) << when << ": the truck's heading is up the screen";
      const zep::Transform& t = trailer.transform();
      for (const glm::vec3 p :
           {t.position() + t.forward() * 3.0f, t.position() - t.forward() * 3.0f})
        EXPECT_TRUE(inside(top->worldToScreenPoint(p), s.W, s.H)) << when << ": trailer";
      EXPECT_TRUE(inside(a, s.W, s.H) && inside(b, s.W, s.H)) << when << ": truck";
    };
    rigOnScreen("parked");
    const glm::vec3 start = truck.position();
    m.h.touchBegin(0, m.image("Controls/Gas").screenRect(s.W, s.H).center());
    m.h.frame(180);
    m.h.touchEnd(0);
    m.h.frame();
    EXPECT_GT(glm::length(truck.position() - start), 3.0f) << "the truck drove";
    rigOnScreen("after a drive");
    m.tap("Level/CameraButton/TopView");
    EXPECT_EQ(zep::Camera::main(m.app()), chase);
    EXPECT_FALSE(top->object().activeSelf());

    // From the top view the camera button goes on to its front view, which hides the cab;
    // the top view shows the cab and hides it again on the way back.
    m.tap("Level/CameraButton/TopView");
    m.tap("Level/CameraButton");
    EXPECT_EQ(zep::Camera::main(m.app()), front);
    EXPECT_FALSE(cab->enabled());
    m.tap("Level/CameraButton/TopView");
    EXPECT_EQ(zep::Camera::main(m.app()), top);
    EXPECT_TRUE(cab->enabled());
    m.tap("Level/CameraButton/TopView");
    EXPECT_EQ(zep::Camera::main(m.app()), front);
    EXPECT_FALSE(cab->enabled());
    m.tap("Level/CameraButton");
    EXPECT_EQ(zep::Camera::main(m.app()), chase);

    // The run ends in the top view: the button goes with the camera button, and so does the
    // top view.
    m.tap("Level/CameraButton/TopView");
    m.h.object("Level").getComponent<game::levelflow::LevelManager>()->Win();
    m.h.frame();
    EXPECT_EQ(zep::Camera::main(m.app()), chase);
  }
}

// The same drive through the runner: level 1 played from an input script with the gas
// pedal held, stopped at points along the road; each report's chase camera, rebuilt from
// its pose and field of view, sees the truck on the screen.
TEST(SceneCameras, TheRunnersReportsShowTheTruckInFrontOfTheChaseCameraAlongTheDrive) {
  zep::test::Harness viewer;
  zep::SceneObject& eye = viewer.app().createObject("Eye");
  zep::Camera& view = eye.addComponent<zep::Camera>();
  auto vec3 = [](const nlohmann::json& v) {
    return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  };
  for (int frames : {60, 300, 600, 900, 1150}) {
    SCOPED_TRACE(frames);
    zep::RunOptions o;
    o.scene = "level_1";
    o.frames = frames;
    const auto r = scenes_test::runScript(o, "10 hold 0 1190 115 1250\n");
    ASSERT_EQ(r.code, 0) << r.errors;
    eye.transform().setPosition(vec3(r.object("ChaseCamera")["position"]));
    eye.transform().setEulerAngles(vec3(r.object("ChaseCamera")["euler"]));
    view.fieldOfView = r.field("ChaseCamera", "Camera", "fieldOfView").get<float>();
    const glm::vec3 truck = vec3(r.object("Truck")["position"]);
    const glm::vec3 s = view.worldToScreenPoint(truck, 1280, 720);
    EXPECT_TRUE(inside(s, 1280, 720)) << s.x << "," << s.y << "," << s.z;
    if (frames == 1150) {
      EXPECT_GT(truck.z, 70) << "the drive reached the goal";
    }
  }
}

}  // namespace
