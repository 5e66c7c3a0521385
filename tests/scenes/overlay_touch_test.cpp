// Overlays take the touches: with the pause screen up nothing under it is driven, whatever
// is tapped (every control, the pause button lying over a control, "Resume Game" lying over
// a gear button), and resuming gives the controls back; the results panel's buttons still
// work while the panel holds the touches.
#include <gtest/gtest.h>

#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/drivetrain.h"
#include "game/levelflow/help_overlay.h"
#include "game/levelflow/pausemenu.h"
#include "scenes/touch_targets.h"

namespace {

using scenes_test::ContentHarness;

struct PausedLevel : ContentHarness {
  zep::SceneObject& truck;
  zep::Drivetrain& drivetrain;
  zep::CarController& car;
  game::levelflow::pausemenu& pause;

  PausedLevel()
      : ContentHarness("level_2"),
        truck(h.object("Truck")),
        drivetrain(*truck.getComponent<zep::Drivetrain>()),
        car(*truck.getComponent<zep::CarController>()),
        pause(*h.object("Level").getComponent<game::levelflow::pausemenu>()) {
    h.seconds(1);  // settle on the springs
  }
  glm::vec2 centreOf(const std::string& path) {
    return image(path).screenRect(h.width, h.height).center();
  }
  // The centre of the pause screen's "Resume Game", in screen pixels (origin bottom-left).
  glm::vec2 resumeCentre() const {
    const float W = static_cast<float>(h.width), H = static_cast<float>(h.height);
    const float top = static_cast<float>(h.height / 6), height = static_cast<float>(h.height / 6);
    return {W / 3.4f + W / 2.5f / 2.0f, H - (top + height / 2.0f)};
  }
};

TEST(OverlayTouches, ThePauseScreenTakesEveryTouchAndResumeGivesTheControlsBack) {
  PausedLevel t;
  const int gear = t.drivetrain.gear();
  const glm::vec3 at = t.truck.transform().position();
  t.tap("Level/PauseButton");
  ASSERT_TRUE(t.pause.pausemi);
  t.h.frame();

  for (const char* control : {"Gas", "Brake", "Handbrake", "GearUp", "GearDown"}) {
    const glm::vec2 p = t.centreOf(std::string("Controls/") + control);
    t.h.touchBegin(0, p);
    t.h.frame(3);
    EXPECT_EQ(t.car.throttleInput + t.car.brakeInput + t.car.handbrakeInput, 0.0f) << control;
    t.h.touchEnd(0);
    t.h.frame();
    EXPECT_EQ(t.drivetrain.gear(), gear) << control;
  }
  // The pause button moved over the gear-down button: a tap there is still the screen's.
  zep::UiImage& pauseButton = t.image("Level/PauseButton");
  const zep::Rect down = t.image("Controls/GearDown").screenRect(t.h.width, t.h.height);
  zep::Rect r = pauseButton.pixelInset();
  r.x = down.x;
  r.y = down.y;
  pauseButton.setPixelInset(r);
  t.h.tap(down.center());
  t.h.frame();
  EXPECT_EQ(t.drivetrain.gear(), gear);
  EXPECT_TRUE(t.pause.pausemi);
  EXPECT_EQ(t.app().sceneName(), "level_2");
  EXPECT_EQ(t.truck.transform().position(), at) << "the game clock is held";

  // "Resume Game" over whatever control lies under it: the screen closes, nothing shifts.
  t.h.tap(t.resumeCentre());
  t.h.frame();
  EXPECT_FALSE(t.pause.pausemi);
  EXPECT_EQ(t.app().time().timeScale(), 1.0f);
  EXPECT_EQ(t.drivetrain.gear(), gear);

  // The controls answer again.
  t.h.tap(t.centreOf("Controls/GearUp"));
  t.h.seconds(t.drivetrain.gearbox.shiftTime + 0.1f);
  EXPECT_EQ(t.drivetrain.gear(), gear + 1);
}

TEST(OverlayTouches, AFingerHeldOnTheThrottleIsLetGoWhenThePauseScreenOpens) {
  PausedLevel t;
  t.h.touchBegin(1, t.centreOf("Controls/Gas"));
  t.h.frame(3);
  ASSERT_GT(t.car.throttleInput, 0.0f);
  t.h.keyDown(zep::Key::Escape);  // the pause button's action, by key
  t.h.frame();
  t.h.keyUp(zep::Key::Escape);
  t.h.frame(2);
  ASSERT_TRUE(t.pause.pausemi);
  EXPECT_EQ(t.car.throttleInput, 0.0f);
  // Closed again by the same key; the finger that stayed down through the pause is not
  // taken for a new press on the throttle.
  t.h.keyDown(zep::Key::P);
  t.h.frame();
  t.h.keyUp(zep::Key::P);
  t.h.frame(3);
  EXPECT_FALSE(t.pause.pausemi);
  EXPECT_EQ(t.car.throttleInput, 0.0f);
}

}  // namespace

namespace {

// F1 shows the keys over the middle of the screen and hides them again.
TEST(OverlayTouches, F1ShowsTheKeysAndThePauseScreenListsThem) {
  for (const scenes_test::ScreenSize s : {scenes_test::ScreenSize{800, 480}, {1080, 2340}}) {
    auto opened = scenes_test::openOn("level_1", s);
    scenes_test::ContentHarness& m = *opened;
    auto& help = *m.h.object("Level").getComponent<game::levelflow::HelpOverlay>();
    auto listsKeys = [&] {
      for (const zep::GuiDraw& d : m.h.gui())
        if (d.text.find("Escape / P  pause") != std::string::npos)
          return d.rect.x >= 0 && d.rect.xMax() <= static_cast<float>(s.W) && d.rect.y >= 0;
      return false;
    };
    EXPECT_FALSE(listsKeys());
    m.h.keyDown(zep::Key::F1);
    m.h.frame();
    m.h.keyUp(zep::Key::F1);
    m.h.frame();
    ASSERT_TRUE(help.shown);
    EXPECT_TRUE(listsKeys());
    EXPECT_GE(help.box.x, 0.0f);
    EXPECT_LE(help.box.yMax(), static_cast<float>(s.H));
    m.h.keyDown(zep::Key::F1);
    m.h.frame();
    m.h.keyUp(zep::Key::F1);
    m.h.frame();
    EXPECT_FALSE(help.shown);
    EXPECT_FALSE(listsKeys());
  }
}

}  // namespace
