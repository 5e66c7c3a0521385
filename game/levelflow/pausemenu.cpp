#include "game/levelflow/pausemenu.h"

#include "engine/app/app.h"
#include "engine/device/device.h"
#include "game/levelflow/game_manager.h"
#include "game/sound/mute_button.h"

namespace game::levelflow {

ZEP_REGISTER(pausemenu, "pausemenu") {
  f.field("pauseButton", &pausemenu::pauseButton);
  f.field("pausemi", &pausemenu::pausemi);
}

void pausemenu::open() {
  pausemi = true;
  keys_.markStale();
  world().time().setTimeScale(0);
}

void pausemenu::resume() {
  world().time().setTimeScale(1);
  pausemi = false;
}

void pausemenu::start() { look_.load(zep::appOf(*this).textures()); }

void pausemenu::update() {
  const zep::Input& input = world().input();
  for (int i = 0; i < input.touchCount(); ++i) {
    const zep::Touch& t = input.touch(i);
    if (t.phase == zep::TouchPhase::Began && pauseButton->hitTest(t.position)) open();
  }
  // The keys follow the pause button: only while it is shown (not once the run has ended).
  if ((input.keyDown(zep::Key::Escape) || input.keyDown(zep::Key::P)) &&
      pauseButton->isActiveAndEnabled()) {
    if (pausemi)
      resume();
    else
      open();
  }
}

void pausemenu::lateUpdate() {
  // Asked every frame the screen is open; it takes the touches from the next frame on.
  if (pausemi) world().holdTouchesForOverlay(nullptr);
}

void pausemenu::onGui(zep::Gui& gui) {
  const int w = gui.screenWidth();
  const int h = gui.screenHeight();
  if (pausemi) {
    zep::GuiSkin& skin = gui.skin();
    look_.button(skin.button, static_cast<int>(static_cast<float>(w) / 800.0f * 25.0f), w, h);
    menus::MenuLook::veil(skin.box);
    gui.setDepth(kPauseScreenDepth);  // over the level's own GUI: the wheel and the gauges
    const zep::Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
    for (int i = 0; i < 3; ++i) gui.box(screen);  // three dark layers over the game

    const float x = static_cast<float>(w) / 3.4f;
    const float bw = static_cast<float>(w) / 2.5f;
    const float bh = static_cast<float>(h / 6);
    const float r = static_cast<float>(h / 12);
    zep::App& a = zep::appOf(*this);
    // All three are drawn in this pass even when an earlier one was pressed in it.
    if (gui.button({x, static_cast<float>(h / 6), bw, bh}, "Resume Game")) resume();
    if (gui.button({x, r * 4.2f, bw, bh}, "Restart Game")) {
      a.prefs().setInt(kPauseExitKey, 2);
      a.loadScene(a.sceneName());
      a.time().setTimeScale(1);
      pausemi = false;
    }
    if (gui.button({x, r * 6.4f, bw, bh}, "Main Menu")) {
      a.prefs().setInt(kPauseExitKey, 1);
      a.loadScene("anasayfa");
      a.time().setTimeScale(1);
      pausemi = false;
    }
    if (keys_.needsLayout(w, h)) layOut(w, h);
    keys_.draw(gui, look_);
  }
  gui.setBackgroundColor(zep::Color::clear());
}

std::span<const zep::Rect> pausemenu::settingPlaces(int W, int H) {
  if (keys_.needsLayout(W, H)) layOut(W, H);
  return settings_;
}

void pausemenu::layOut(int W, int H) {
  levelControlRects(world(), W, H, taken_);
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  const float x = w / 3.4f, bw = w / 2.5f, bh = static_cast<float>(H / 6);
  const float r = static_cast<float>(H / 12);
  const float bottom = r * 6.4f + bh;
  const zep::TiltSteering& tilt = world().device().tiltSteering();
  const int settings = tilt.available ? 2 : 1;
  settings_.clear();
  for (int i = 0; i < settings; ++i) {
    settings_.push_back(sound::MuteButton::place(W, H, taken_));
    taken_.push_back(settings_.back());
  }
  for (const float top : {static_cast<float>(H / 6), r * 4.2f, r * 6.4f})
    taken_.push_back({x, top, bw, bh});
  // Under the column where there is room (portrait), else wherever is free nearest it.
  if (!keys_.layOut(W, H, taken_, {x + bw / 2, bottom + (h - bottom) / 2}))
    world().log().write("pausemenu: no room for the key list on this screen");
}

void pausemenu::onDestroy() {
  // The clock is held only while this screen is open: if the scene goes away any other way
  // while it is, the next scene must not start frozen.
  if (pausemi) world().time().setTimeScale(1);
}

}  // namespace game::levelflow
