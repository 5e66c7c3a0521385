// The excavator scenes as shipped: they load with every picture and sound they name, their
// touch targets stay apart on every phone, the tutorials open once and teach through the
// runner, the panel drives both vehicles and every arm, the level map leads there and the
// exit leads back, and warm frames allocate nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/click_event.h"
#include "engine/ui/ui_text.h"
#include "game/driving/button_true_false.h"
#include "game/driving/car_controller2.h"
#include "game/driving/kontrolmobile.h"
#include "game/excavator/cabin.h"
#include "game/excavator/front_arrow.h"
#include "game/excavator/front_bucket.h"
#include "game/excavator/front_lift.h"
#include "game/excavator/key_button.h"
#include "game/excavator/rear_arron.h"
#include "game/excavator/scoop_carry.h"
#include "game/excavator/truck.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"
#include "scenes/touch_targets.h"
#include "support/alloc_counter.h"

namespace {

using scenes_test::ContentHarness;
namespace fs = std::filesystem;

// The load test runs over both scenes. The tests further down name the one they need.
const char* const kScenes[] = {"kazici", "kazici_kamyon"};

// A harness on `scene` with every tutorial already closed.
std::unique_ptr<ContentHarness> played(const std::string& scene,
                                       scenes_test::ScreenSize s = {1280, 720}) {
  // The harness loads its scene in its constructor, so it opens on a fixture scene first. The
  // tutorial records and the screen size must be in place before the scene under test starts,
  // because tutorials open and elements lay themselves out at that point.
  auto m = std::make_unique<ContentHarness>("runner_fixture");
  for (const char* key : {"tutorial1", "tutorial2", "tutorial3"}) m->h.prefs().setInt(key, 1);
  m->h.width = s.W;
  m->h.height = s.H;
  EXPECT_TRUE(m->app().loadSceneNow(scene)) << m->app().lastSceneError();
  // One frame lets the scene start, so callers get it already laid out and ready to tap.
  m->h.frame();
  return m;
}

// Gathers the components of type T under each root of the loaded scene. The pointers are borrowed
// from the scene's objects, so use them before another scene is loaded.
template <class T>
std::vector<T*> everywhere(zep::App& app) {
  std::vector<T*> all, some;
  for (const auto& root : app.roots()) {
    root->getComponentsInChildren(some, true);
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}

TEST(ExcavatorScenes, LoadCleanlyWithEveryPictureAndSoundTheyName) {
  const fs::path content = ZEPHOLT_CONTENT_DIR;
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    for (bool fresh : {true, false}) {
      // Each scene is checked twice: with no tutorial record, so its tutorial opens, and with all
      // three records set, so play begins at once.
      auto m = fresh ? std::make_unique<ContentHarness>(scene) : played(scene);
      m->h.seconds(1);
      // The message after << is built only when the check fails, so front() is not reached on an
      // empty log.
      EXPECT_TRUE(m->h.log().lines().empty()) << m->h.log().lines().front();
      for (auto* image : everywhere<zep::UiImage>(m->app())) {
        const std::string& name = image->texture().name();
        // Checked apart from the file test so that a nameless picture is reported by its object's
        // path. The file test would only look for ".png".
        EXPECT_FALSE(name.empty()) << image->object().path();
        EXPECT_TRUE(fs::exists(content / "textures" / (name + ".png"))) << name;
      }
      for (auto* sound : everywhere<zep::AudioSource>(m->app())) {
        if (sound->clip.empty()) continue;  // one-shot players
        EXPECT_TRUE(fs::exists(content / "sounds" / (sound->clip + ".wav"))) << sound->clip;
      }
      // A cabin keeps its door sound's name in its own field, which the audio source loop above
      // does not read.
      for (auto* cab : everywhere<game::excavator::Cabin>(m->app()))
        EXPECT_TRUE(fs::exists(content / "sounds" / (cab->doorS + ".wav")));
    }
  }
}

// The shown screen elements under `root` that take touches.
std::vector<scenes_test::Target> targetsUnder(ContentHarness& m, const std::string& root) {
  std::vector<scenes_test::Target> out;
  zep::SceneObject* o = m.app().findPath(root);
  if (!o) return out;
  std::vector<zep::UiImage*> images;
  o->getComponentsInChildren(images);
  for (auto* i : images)
    if (i->isActiveAndEnabled() && (i->object().getComponent<zep::ClickEvent>() ||
                                    i->object().getComponent<game::driving::ButtonTrueFalse>() ||
                                    i->object().getComponent<game::excavator::KeyButton>()))
      out.push_back({i->object().path(), i->screenRect(m.h.width, m.h.height)});
  return out;
}

TEST(ExcavatorScenes, TouchTargetsStayApartOnEveryScreen) {
  for (const auto& s : scenes_test::kScreens) {
    SCOPED_TRACE(scenes_test::sizeName(s));
    auto m = played("kazici", s);
    // On a phone: the backhoe's panel, then the tipper's, then exit's question.
    auto panel = targetsUnder(*m, "Controls");
    EXPECT_EQ(panel.size(), 33u);  // no front legs fitted: their two buttons are hidden
    EXPECT_FALSE(m->app().findPath("Controls/Keys")->activeSelf()) << "no keys on a phone";
    panel.push_back(scenes_test::wheelTarget(*m, "Controls/Wheel"));
    scenes_test::expectApartOnScreen(panel, s.W, s.H);
    m->tap("Controls/Truck");
    m->h.frame();
    auto tipper = targetsUnder(*m, "Controls");
    EXPECT_EQ(tipper.size(), 28u);
    tipper.push_back(scenes_test::wheelTarget(*m, "Controls/Wheel"));
    scenes_test::expectApartOnScreen(tipper, s.W, s.H);
    m->tap("Controls/Exit");
    m->h.frame();
    auto asking = targetsUnder(*m, "Controls");
    asking.push_back(scenes_test::wheelTarget(*m, "Controls/Wheel"));
    scenes_test::expectApartOnScreen(asking, s.W, s.H);

    // A tutorial with every hint shown.
    ContentHarness fresh("kazici");
    fresh.h.width = s.W;
    fresh.h.height = s.H;
    for (const char* overlay : {"Tutorials/Front/Overlay", "Tutorials/Rear/Overlay"}) {
      fresh.app().findPath(overlay)->parent()->setActive(true);
      fresh.app().findPath(overlay)->setActive(true);
      for (const auto& hint : fresh.app().findPath(overlay)->children()) hint->setActive(true);
      fresh.h.frame();
      scenes_test::expectApartOnScreen(targetsUnder(fresh, overlay), s.W, s.H);
      fresh.app().findPath(overlay)->parent()->setActive(false);
    }

    auto map = scenes_test::openOn("main_menu", s);
    std::vector<std::string> paths = {"Excavator", "ExcavatorTruck", "PageSwitch"};
    for (int i = 1; i <= 20; ++i) paths.push_back("Page1/Level" + std::to_string(i));
    auto onMap = scenes_test::shownTargets(*map, paths);
    onMap.push_back(scenes_test::bottomBanner(s.W, s.H));
    scenes_test::expectApartOnScreen(onMap, s.W, s.H);
  }
}

// The panel offers the buttons of the front attachment fitted and no other: the loader
// bucket's tip with the bucket (kazici), the front legs' with the legs (kazici_kamyon), and
// they follow the attachment chosen on the panel.
TEST(ExcavatorScenes, ThePanelShowsOnlyTheFittedAttachmentsButtons) {
  auto shown = [](ContentHarness& m, const char* path) {
    return m.app().findPath(path)->activeInHierarchy();
  };
  const struct {
    const char* scene;
    bool bucketTip, legs;
  } cases[] = {{"kazici", true, false}, {"kazici_kamyon", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    auto m = played(c.scene);
    for (const char* b : {"Controls/Tools/BucketTipUp", "Controls/Tools/BucketTipDown"})
      EXPECT_EQ(shown(*m, b), c.bucketTip) << b;
    for (const char* b : {"Controls/FrontArm/FrontLegsUp", "Controls/FrontArm/FrontLegsDown"})
      EXPECT_EQ(shown(*m, b), c.legs) << b;
  }
  auto m = played("kazici");
  m->tap("Controls/EquipmentB");
  EXPECT_FALSE(shown(*m, "Controls/Tools/BucketTipUp"));
  EXPECT_TRUE(shown(*m, "Controls/FrontArm/FrontLegsDown"));
  m->tap("Controls/EquipmentC");
  EXPECT_FALSE(shown(*m, "Controls/Tools/BucketTipUp"));
  EXPECT_FALSE(shown(*m, "Controls/FrontArm/FrontLegsDown"));
  m->tap("Controls/EquipmentA");
  EXPECT_TRUE(shown(*m, "Controls/Tools/BucketTipDown"));
  EXPECT_FALSE(shown(*m, "Controls/FrontArm/FrontLegsUp"));
}

// The backhoe is anchored only while it stands on all four legs: not on the front legs
// alone, at once when the rear legs touch down too, and free again when a leg goes up or
// the front legs' attachment is taken off (which leaves the legs down).
TEST(ExcavatorScenes, TheMachineIsAnchoredOnlyWhileItStandsOnAllFourLegs) {
  auto m = played("kazici_kamyon");
  const auto& body = *m->app().findPath("Hencock")->getComponent<zep::RigidBody>();
  auto at = [&](const char* button) { return m->image(button).screenRect(1280, 720).center(); };
  m->h.hold(at("Controls/FrontArm/FrontLegsDown"), 120);
  m->h.seconds(0.5f);
  EXPECT_FALSE(body.isKinematic);
  m->h.hold(at("Controls/RearArm/LegsDown"), 60);
  m->h.frame();
  EXPECT_TRUE(body.isKinematic);
  m->tap("Controls/EquipmentA");
  m->h.frame();
  EXPECT_FALSE(body.isKinematic);
  m->tap("Controls/EquipmentB");
  m->h.frame();
  EXPECT_TRUE(body.isKinematic);
  m->h.hold(at("Controls/FrontArm/FrontLegsUp"), 30);
  m->h.frame();
  EXPECT_FALSE(body.isKinematic);
}

// The job's lines grow with the screen (no fixed pixel sizes) and, on every phone, stay on
// the screen clear of each other, of the steering wheel and of every touch target of the
// panel, with the job's own task and with one far longer than the room between the corner
// groups; the clock keeps its size and its place between those groups in landscape.
TEST(ExcavatorScenes, TheJobLinesScaleWithTheScreenAndStayClearOfThePanel) {
  const char* const lines[] = {"Job/Task", "Job/Clock", "Job/Counter"};
  const std::string longTask = "Fill the tipper with soil, then drive it to the yellow area.";
  ASSERT_EQ(longTask.size(), 60u);
  for (const char* scene : kScenes) {
    for (const bool lengthy : {false, true}) {
      std::vector<int> clockSizes;
      for (const auto& s : scenes_test::kScreens) {
        SCOPED_TRACE(std::string(scene) + " " + scenes_test::sizeName(s) +
                     (lengthy ? " long task" : ""));
        auto m = played(scene, s);
        m->h.seconds(1.1f);  // the clock has ticked, the counter and task are written
        if (lengthy) {
          m->app().findPath("Job/Task")->getComponent<zep::UiText>()->setText(longTask);
          m->h.frame();
        }
        auto targets = targetsUnder(*m, "Controls");
        targets.push_back(scenes_test::wheelTarget(*m, "Controls/Wheel"));
        for (const char* line : lines) {
          auto* text = m->app().findPath(line)->getComponent<zep::UiText>();
          ASSERT_FALSE(text->text().empty()) << line;
          targets.push_back({line, text->estimatedScreenRect(s.W, s.H)});
        }
        scenes_test::expectApartOnScreen(targets, s.W, s.H);
        auto* clock = m->app().findPath("Job/Clock")->getComponent<zep::UiText>();
        const float u = static_cast<float>(std::min(s.W, s.H));
        EXPECT_GE(clock->fontSize(), 0.07f * u) << "clock size " << clock->fontSize();
        clockSizes.push_back(clock->fontSize());
        // In landscape the clock stands between the corner groups, above their lower edge.
        if (s.W > s.H) {
          EXPECT_GT(clock->estimatedScreenRect(s.W, s.H).y, static_cast<float>(s.H) - 0.38f * u);
        }
        if (lengthy) {
          // Set small enough to read still, and every word of it shown.
          const auto* task = m->app().findPath("Job/Task")->getComponent<zep::UiText>();
          EXPECT_GE(task->fontSize(), 0.025f * u) << "task size " << task->fontSize();
          std::string shown = task->text();
          std::replace(shown.begin(), shown.end(), '\n', ' ');
          EXPECT_EQ(shown, longTask);
        }
      }
      EXPECT_GT(clockSizes[3], 2 * clockSizes[0]) << "2340x1080 against 800x480";
    }
  }
}

const nlohmann::json& activeOf(const scenes_test::RunResult& r, const std::string& path) {
  // The function returns a reference, so the fallback must be static to outlive the call. Its text
  // equals neither true nor false, so a mistyped path fails whichever value the test expects. The
  // result passed in must outlive the reference as well.
  static const nlohmann::json missing = "missing";
  for (const auto& o : r.report["objects"])
    if (o["path"] == path) return o["active"];
  return missing;
}

TEST(ExcavatorScenes, TutorialsTeachThroughTheRunnerAndOpenOnlyOnce) {
  zep::RunOptions o;
  o.scene = "kazici";
  o.frames = 2;
  auto first = scenes_test::runScript(o, "");
  ASSERT_EQ(first.code, 0) << first.errors;
  EXPECT_EQ(activeOf(first, "Tutorials/Front/Overlay"), true);
  EXPECT_EQ(activeOf(first, "Tutorials/Front/Overlay/yukari"), true);
  EXPECT_EQ(activeOf(first, "Tutorials/Front/Overlay/asagi"), false);
  EXPECT_EQ(activeOf(first, "Controls"), false);

  // Pressed at frame 2 (it lifts at frame 3): the next hint shows 0.5 s later, not before.
  o.frames = 3 + 29;
  auto early = scenes_test::runScript(o, "2 tap @Tutorials/Front/Overlay/yukari\n");
  EXPECT_EQ(activeOf(early, "Tutorials/Front/Overlay/asagi"), false);
  EXPECT_EQ(activeOf(early, "Tutorials/Front/Overlay/yukari/Label"), false);
  o.frames = 3 + 31;
  auto shown = scenes_test::runScript(o, "2 tap @Tutorials/Front/Overlay/yukari\n");
  EXPECT_EQ(activeOf(shown, "Tutorials/Front/Overlay/asagi"), true);

  // Closing the front tutorial stores its record and opens the digging-arm one.
  o.frames = 10;
  auto closed = scenes_test::runScript(o, "2 tap @Tutorials/Front/Overlay/Skip\n");
  EXPECT_EQ(closed.report["prefs"]["tutorial1"], 1);
  EXPECT_EQ(activeOf(closed, "Tutorials/Front/Overlay"), false);
  EXPECT_EQ(activeOf(closed, "Tutorials/Rear/Overlay"), true);
  EXPECT_EQ(activeOf(closed, "Tutorials/Rear/Overlay/ikincikisimyukari"), true);
  EXPECT_EQ(activeOf(closed, "Controls"), false);

  // Hands the run the record that closing the front tutorial stored, so the digging-arm tutorial
  // is the first to open. Closing that one sets tutorial3; tutorial2 belongs to the other scene.
  o.prefInts = {{"tutorial1", 1}};
  o.frames = 10;
  auto rear = scenes_test::runScript(o, "2 tap @Tutorials/Rear/Overlay/Skip\n");
  EXPECT_EQ(rear.report["prefs"]["tutorial3"], 1);
  EXPECT_EQ(activeOf(rear, "Controls"), true);

  o.prefInts = {{"tutorial1", 1}, {"tutorial3", 1}};
  auto again = scenes_test::runScript(o, "");
  EXPECT_EQ(activeOf(again, "Tutorials/Front/Overlay"), false);
  EXPECT_EQ(activeOf(again, "Tutorials/Rear/Overlay"), false);
  EXPECT_EQ(activeOf(again, "Controls"), true);

  o.scene = "kazici_kamyon";
  // Clears the records left from the run before. This scene has a single tutorial, so skipping it
  // brings up the controls directly.
  o.prefInts = {};
  auto other = scenes_test::runScript(o, "2 tap @Tutorials/Front/Overlay/Skip\n");
  EXPECT_EQ(other.report["prefs"]["tutorial2"], 1);
  EXPECT_EQ(activeOf(other, "Controls"), true);
}

TEST(ExcavatorScenes, KeyCombinationsComeThroughTheRunnersKeyEvents) {
  zep::RunOptions o;
  o.scene = "kazici";
  o.prefInts = {{"tutorial1", 1}, {"tutorial3", 1}};
  o.frames = 40;
  // The thumb: left Ctrl alone does nothing, with T it opens at 40 degrees per second.
  auto r = scenes_test::runScript(o,
                                  "2 key lctrl down\n"
                                  "10 key t down\n"
                                  "34 key t up\n"
                                  "34 key lctrl up\n");
  ASSERT_EQ(r.code, 0) << r.errors;
  const auto angles = r.field("Hencock", "Ticks", "myRotation");
  // T is down from frame 10 to 34: 24 frames, or 0.4 s, add 16 degrees to the starting 10 and give
  // 26. One frame is worth about 0.67 degrees, so the tolerance catches even a single extra one,
  // and the 8 frames of Ctrl alone would add over 5.
  EXPECT_NEAR(angles[0].get<float>(), 10 + 40 * 24 / 60.0f, 0.05f);
  EXPECT_EQ(r.field("Hencock", "Ticks", "KeyAB"), "lctrl");
}

TEST(ExcavatorScenes, ThePanelDrivesBothVehiclesAndEveryArm) {
  auto m = played("kazici");
  zep::App& app = m->app();
  auto& rear = *app.findPath("Hencock")->getComponent<game::excavator::RearArron>();
  auto& truck = *app.findPath("Truck")->getComponent<game::excavator::Truck>();
  const float boom = rear.myRotation_Arrow2.x;
  m->h.hold(m->image("Controls/RearArm/BoomUp").screenRect(1280, 720).center(), 30);
  // A 30-frame hold is reckoned as 29 moving frames at 20 degrees a second, about 9.7 degrees. The
  // tolerance is wider than one frame's 0.33 degrees, so being a frame out still passes.
  EXPECT_NEAR(rear.myRotation_Arrow2.x, boom + 20 * 29 / 60.0f, 0.5f);

  // Keys through the input seam: left Ctrl + T raises the thumb.
  auto& thumb =
      app.findPath("Hencock/Rear/Carriage/Swing/Boom/Second/Extension/Bucket/Thumb")->transform();
  const glm::quat before = thumb.localRotation();
  m->h.keyDown(zep::Key::LeftControl);
  m->h.keyDown(zep::Key::T);
  m->h.frame(20);
  m->h.keyUp(zep::Key::T);
  m->h.keyUp(zep::Key::LeftControl);
  // For unit quaternions the dot product is the cosine of half the angle between them, so below
  // 0.999 means a turn of more than about 5 degrees. The absolute value is needed because q and -q
  // are the same rotation.
  EXPECT_LT(std::abs(glm::dot(thumb.localRotation(), before)), 0.999f);

  const float startZ = app.findPath("Hencock")->transform().position().z;
  m->h.hold(m->image("Controls/Forward").screenRect(1280, 720).center(), 120);
  EXPECT_GT(app.findPath("Hencock")->transform().position().z, startZ + 0.3f);

  m->tap("Controls/EquipmentC");
  EXPECT_TRUE(app.findPath("Hencock/Loader/Arm/Plate/Forks")->activeSelf());
  EXPECT_FALSE(app.findPath("Hencock/Loader/Arm/Plate/Bucket")->activeSelf());
  EXPECT_FALSE(app.findPath("Hencock/FrontLegs")->activeSelf());

  m->tap("Controls/Truck");
  // Both vehicles answer to the same Forward button, so the switch has to disable one component
  // and enable the other. The hold below then moves the truck.
  EXPECT_FALSE(rear.enabled());
  EXPECT_TRUE(truck.enabled());
  const float truckZ = app.findPath("Truck")->transform().position().z;
  m->h.hold(m->image("Controls/Forward").screenRect(1280, 720).center(), 120);
  EXPECT_GT(app.findPath("Truck")->transform().position().z, truckZ + 0.3f);
  m->h.keyDown(zep::Key::RightShift);
  m->h.keyDown(zep::Key::Up);
  m->h.seconds(1);
  EXPECT_NEAR(truck.myRotation_Ladle.z, 15, 0.5f);

  m->tap("Controls/Excavator");
  EXPECT_TRUE(rear.enabled());
  EXPECT_FALSE(truck.enabled());
  // Covers the whole session, from the first hold to the last switch. Unlike the load test, it
  // looks for two particular words and does not demand an empty log.
  EXPECT_FALSE(m->h.log().contains("MissingReference"));
  EXPECT_FALSE(m->h.log().contains("ClickEvent"));
}

// Holds the panel button at `path` (its pressed flag, as a finger on it sets) for `s` seconds.
void holdButton(ContentHarness& m, const std::string& path, float s) {
  auto* b = m.app().findPath(path)->getComponent<game::driving::ButtonTrueFalse>();
  b->pressed = true;
  m.h.seconds(s);
  b->pressed = false;
  m.h.frame();
}

TEST(ExcavatorScenes, TheLoaderTiltWorksAfterTheArmHasBeenAtEitherLimit) {
  // The plate turns against the arm; from the middle of its working tilt or either end of
  // it, the arm driven to either limit must leave both tilt buttons working.
  struct Case {
    const char* tilt;  // held first for 0.6 s, or none
    const char* arm;   // then held until the arm stops at its limit
  };
  const Case cases[] = {{nullptr, "ArmUp"},      {nullptr, "ArmDown"}, {"TiltDown", "ArmUp"},
                        {"TiltDown", "ArmDown"}, {"TiltUp", "ArmUp"},  {"TiltUp", "ArmDown"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tilt ? c.tilt : "-") + " then " + c.arm);
    auto m = played("kazici");
    auto& loader = *m->app().findPath("Hencock")->getComponent<game::excavator::FrontArrow>();
    if (c.tilt) holdButton(*m, std::string("Controls/FrontArm/") + c.tilt, 0.6f);
    holdButton(*m, std::string("Controls/FrontArm/") + c.arm, 3);
    EXPECT_NEAR(loader.armRot.x, c.arm == std::string("ArmUp") ? 0 : 35, 0.3f);
    for (const char* button : {"TiltUp", "TiltDown"}) {
      const float before = loader.plateRot.x;
      holdButton(*m, std::string("Controls/FrontArm/") + button, 0.2f);
      EXPECT_GT(std::abs(loader.plateRot.x - before), 4.0f) << button;
    }
  }
}

TEST(ExcavatorScenes, SwitchingVehiclesLeavesTheOtherStandingStill) {
  for (const auto& [from, to] : {std::pair{"Hencock", "Truck"}, std::pair{"Truck", "Hencock"}}) {
    SCOPED_TRACE(from);
    auto m = played("kazici");
    zep::App& app = m->app();
    if (std::string(from) == "Truck") m->tap("Controls/Truck");
    // Forward held through the switch: the drive goes on with the vehicle switched to.
    auto* forward =
        app.findPath("Controls/Forward")->getComponent<game::driving::ButtonTrueFalse>();
    forward->pressed = true;
    m->h.seconds(1.5f);
    const glm::vec3 atSwitch = app.findPath(from)->transform().position();
    m->tap(std::string("Controls/") + (std::string(to) == "Truck" ? "Truck" : "Excavator"));
    forward->pressed = true;
    // The one left behind brakes to a stop within a few metres and then stays put.
    m->h.seconds(5);
    const glm::vec3 stopped = app.findPath(from)->transform().position();
    const glm::vec3 driven = app.findPath(to)->transform().position();
    EXPECT_LT(glm::length(stopped - atSwitch), 4.0f);
    m->h.seconds(5);
    EXPECT_LT(glm::length(app.findPath(from)->transform().position() - stopped), 0.05f);
    EXPECT_GT(glm::length(app.findPath(to)->transform().position() - driven), 3.0f);
  }
}

// Holds the panel buttons at `paths` together for `s` seconds.
void holdButtons(ContentHarness& m, std::initializer_list<const char*> paths, float s) {
  std::vector<game::driving::ButtonTrueFalse*> held;
  for (const char* p : paths)
    held.push_back(m.app().findPath(p)->getComponent<game::driving::ButtonTrueFalse>());
  for (auto* b : held) b->pressed = true;
  m.h.seconds(s);
  for (auto* b : held) b->pressed = false;
  m.h.frame();
}

// Soil chunks lying in the tipper's body (above its floor, inside its walls).
int chunksInTheTipper(zep::App& app) {
  const zep::Transform& body = app.findPath("Truck/Ladle/Floor")->transform();
  int n = 0;
  for (const auto& c : app.findPath("Pile")->children()) {
    if (!c->activeSelf()) continue;
    const glm::vec3 p = body.inverseTransformPoint(c->transform().position());
    // The floor is scaled to the body's size: its local box is a unit cube.
    if (std::abs(p.x) < 0.5f && std::abs(p.z) < 0.5f && p.y > 0 && p.y < 10) ++n;
  }
  return n;
}

TEST(ExcavatorScenes, TheRearBucketScoopsSoilIntoTheTipperAndTippingPoursItOut) {
  auto m = played("kazici");
  zep::App& app = m->app();
  // The tipper's cover is opened first (with its own key, as its panel button holds it).
  m->tap("Controls/Truck");
  m->h.keyDown(zep::Key::O);
  m->h.frame();
  m->h.keyUp(zep::Key::O);
  m->tap("Controls/Excavator");
  m->h.seconds(3);  // the heap comes to rest
  ASSERT_EQ(chunksInTheTipper(app), 0);

  // Into the pile, curl in, lift and swing over the tipper, open.
  holdButtons(*m, {"Controls/RearArm/BoomDown"}, 1.2f);
  holdButtons(*m, {"Controls/RearArm/BucketClose"}, 2.2f);
  auto& carry = *app.findPath("Hencock/Rear/Carriage/Swing/Boom/Second/Extension/Bucket/Scoop")
                     ->getComponent<game::excavator::ScoopCarry>();
  holdButtons(*m, {"Controls/RearArm/BoomUp", "Controls/RearArm/SecondDown"}, 2);
  holdButtons(*m, {"Controls/RearArm/BoomUp"}, 0.8f);
  auto* swing =
      app.findPath("Controls/RearArm/SwingRight")->getComponent<game::driving::ButtonTrueFalse>();
  swing->pressed = true;
  m->h.frame(10);
  EXPECT_GE(carry.carried, 2) << "the swinging bucket carries its load";
  m->h.seconds(2.2f);
  swing->pressed = false;
  holdButtons(*m, {"Controls/RearArm/BucketOpen"}, 3);
  holdButtons(*m, {"Controls/RearArm/SwingLeft"}, 2);
  m->h.seconds(1);
  const int loaded = chunksInTheTipper(app);
  EXPECT_GE(loaded, 2);

  // Tipping the body pours the load out over its low side.
  m->tap("Controls/Truck");
  m->h.keyDown(zep::Key::RightShift);
  m->h.keyDown(zep::Key::Up);
  m->h.seconds(4);
  m->h.keyUp(zep::Key::Up);
  m->h.keyUp(zep::Key::RightShift);
  m->h.seconds(2);
  EXPECT_EQ(chunksInTheTipper(app), 0) << loaded << " loaded";
}

TEST(ExcavatorScenes, TheJobsClockWaitsForTheTutorialsAndDeliveringWinsWithStarsAndRecords) {
  {
    ContentHarness fresh("kazici");
    fresh.h.seconds(3);
    EXPECT_EQ(fresh.app().findPath("Level")->getComponent<game::levelflow::LevelManager>()->time,
              300);
  }
  auto m = played("kazici");
  zep::App& app = m->app();
  auto& level = *app.findPath("Level")->getComponent<game::levelflow::LevelManager>();
  m->h.seconds(2.5f);
  EXPECT_EQ(level.time, 298);
  EXPECT_EQ(m->text("Job/Counter"), "Soil tipped: 0 / 20");
  // Twenty chunks put down in the marked area, one short of it outside.
  const glm::vec3 area = app.findPath("DumpArea")->transform().position();
  int put = 0;
  for (const auto& c : app.findPath("Pile")->children()) {
    if (!c->activeSelf() || put == 21) continue;
    const float x = put == 20 ? 5.0f : static_cast<float>(put % 5) * 0.5f - 1;
    c->transform().setPosition(area + glm::vec3(x, 0.3f, static_cast<float>(put / 5) * 0.5f - 1));
    ++put;
  }
  m->h.seconds(0.5f);
  EXPECT_TRUE(app.findPath("Level/Results")->activeSelf());
  EXPECT_FALSE(app.findPath("Controls")->activeSelf());
  EXPECT_FALSE(app.findPath("Level/Results/Next")->activeSelf());
  EXPECT_EQ(m->picture("Level/Results/Stars"), "Stars_3");
  EXPECT_EQ(m->h.prefs().getInt("kazicistar"), 3);
  EXPECT_EQ(m->h.prefs().getInt("kazicibest"), 298);
  EXPECT_TRUE(game::levelflow::LevelManager::gameEnded);
}

TEST(ExcavatorScenes, TheLevelMapLeadsThereAndTheExitLeadsBack) {
  for (const auto& [entry, scene] :
       {std::pair{"Excavator", "kazici"}, std::pair{"ExcavatorTruck", "kazici_kamyon"}}) {
    ContentHarness m("main_menu");
    m.h.prefs().setInt("tutorial1", 1);
    m.h.prefs().setInt("tutorial2", 1);
    m.h.prefs().setInt("tutorial3", 1);
    m.h.frame();
    m.tap(entry);
    ASSERT_TRUE(m.runUntilScene(scene)) << entry;
    m.h.frame();
    // Exit asks first; "no" (where exit was) stays, "yes" leaves.
    m.tap("Controls/Exit");
    m.h.frame();  // the question is laid out as it shows
    m.tap("Controls/ConfirmExit/No");
    m.h.frame(3);
    EXPECT_EQ(m.app().sceneName(), scene);
    EXPECT_TRUE(m.app().findPath("Controls/Exit")->activeSelf());
    m.tap("Controls/Exit");
    m.h.frame();
    m.tap("Controls/ConfirmExit/Yes");
    EXPECT_TRUE(m.runUntilScene("main_menu")) << scene;
  }
}

TEST(ExcavatorScenes, PanelButtonsHoldTheKeysOfThePartsMovedOnlyByKeys) {
  auto m = played("kazici");
  zep::App& app = m->app();
  auto& ticks = *app.findPath("Hencock")->getComponent<game::excavator::Ticks>();
  auto& bucket = *app.findPath("Hencock/Loader/Arm/Plate/Bucket")
                      ->getComponent<game::excavator::FrontBucket>();
  auto& cabin = *app.findPath("Hencock/Cab")->getComponent<game::excavator::Cabin>();
  auto center = [&](const char* path) {
    return m->image(path).screenRect(m->h.width, m->h.height).center();
  };
  const float thumb = ticks.myRotation.x, tip = bucket.myRotation.x;
  m->h.hold(center("Controls/Tools/ThumbOpen"), 30);
  EXPECT_NEAR(ticks.myRotation.x, thumb + 40 * 29 / 60.0f, 1.0f);
  m->h.hold(center("Controls/Tools/BucketTipUp"), 30);
  EXPECT_GT(bucket.myRotation.x, tip + 10);
  EXPECT_FALSE(app.input().key(zep::Key::LeftShift)) << "the keys are let go with the finger";
  const bool doorFlag = cabin.a;
  m->tap("Controls/Tools/DoorLeft");
  EXPECT_NE(cabin.a, doorFlag) << "a tap is one press of the door's key";

  // Two buttons sharing an enable key: lifting one keeps the other's combination held.
  auto& open =
      *app.findPath("Controls/Tools/BucketTipUp")->getComponent<game::excavator::KeyButton>();
  auto& close =
      *app.findPath("Controls/Tools/BucketTipDown")->getComponent<game::excavator::KeyButton>();
  open.onPointerDown();
  close.onPointerDown();
  open.onPointerUp();
  EXPECT_TRUE(app.input().key(zep::Key::LeftShift));
  EXPECT_TRUE(app.input().key(zep::Key::S));
  // Hiding a held button lets its keys go.
  app.findPath("Controls/Tools")->setActive(false);
  EXPECT_FALSE(app.input().key(zep::Key::LeftShift));
  EXPECT_FALSE(app.input().key(zep::Key::S));
  app.findPath("Controls/Tools")->setActive(true);

  // The tipper's body and lid from their buttons once the tipper is driven.
  m->tap("Controls/Truck");
  m->h.frame();
  auto& truck = *app.findPath("Truck")->getComponent<game::excavator::Truck>();
  m->h.hold(center("Controls/TipperKeys/BodyUp"), 61);
  EXPECT_NEAR(truck.myRotation_Ladle.z, 15, 0.6f);
  const bool lid = truck.a;
  m->tap("Controls/TipperKeys/Cover");
  EXPECT_NE(truck.a, lid);
}

TEST(ExcavatorScenes, TheKeyListIsOnlyOnADesktop) {
  zep::AppConfig desktop = zep::test::testConfig();
  desktop.platform = zep::Platform::Desktop;
  ContentHarness m("runner_fixture", desktop);
  for (const char* key : {"tutorial1", "tutorial2", "tutorial3"}) m.h.prefs().setInt(key, 1);
  ASSERT_TRUE(m.app().loadSceneNow("kazici"));
  m.h.frame();
  EXPECT_TRUE(m.app().findPath("Controls/Keys")->activeSelf());
  m.tap("Controls/Keys");
  EXPECT_TRUE(m.app().findPath("Controls/KeyList")->activeSelf());
}

TEST(ExcavatorScenes, WarmFramesWithTheArmsMovingAllocateNothing) {
  auto m = played("kazici");
  zep::App& app = m->app();
  // Every held button of the digging arm, the legs and the drive (the front loader writes
  // a log line per moving frame, longer than a short string).
  std::vector<game::driving::ButtonTrueFalse*> held;
  // Each child of RearArm must carry a ButtonTrueFalse: the pointer is stored unchecked and
  // written through in the cycle.
  for (const auto& b : app.findPath("Controls/RearArm")->children())
    held.push_back(b->getComponent<game::driving::ButtonTrueFalse>());
  held.push_back(app.findPath("Controls/Forward")->getComponent<game::driving::ButtonTrueFalse>());
  auto cycle = [&](int half) {
    // Half 0 presses the even-numbered buttons and releases the odd ones, and half 1 does the
    // reverse: button 2 is down in half 0 and up in half 1. Setting the flag directly leaves
    // finger handling out of the measured frames.
    for (size_t i = 0; i < held.size(); ++i) held[i]->pressed = (i % 2 == 0) == (half == 0);
    m->h.keyDown(zep::Key::Q);
    m->h.keyDown(zep::Key::Z);
    m->h.frame(40);
    m->h.keyUp(zep::Key::Q);
    m->h.keyUp(zep::Key::Z);
    m->h.frame(5);
  };
  // The warm-up goes through both halves and both changes between them, 0 to 1 and 1 to 0, so that
  // buffers reach their size first. The measured part repeats just those two changes, 90 frames in
  // all.
  cycle(0);
  cycle(1);
  cycle(0);
  m->h.log().clear();
  // Counting starts when this object is built, so it has to come after the warm-up and the
  // clearing of the log.
  zep::test::AllocationCount count;
  cycle(1);
  cycle(0);
  EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
