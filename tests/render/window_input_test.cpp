// SDL events through the window's translator reach the game as the same touches, mouse and
// keys a headless script gives: the mouse as finger 0 (and a mirrored finger 1) on phones,
// as a mouse on desktop; real fingers; keys, typing and resizes. No display is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "backends/runner/input_script.h"
#include "backends/window/event_translator.h"
#include "engine/app/app.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/ui/ui_image.h"
#include "support/harness.h"

namespace {

using zep::FrameInput;
using zep::Key;
using zep::Platform;
using zep::TouchPhase;
using zep::sdl::EventTranslator;

// SDL counts y down from the top and the game counts it up from the bottom, so expected positions
// use kH - y.
constexpr int kW = 800, kH = 480;

// The event starts zeroed, so its `which` is not SDL_TOUCH_MOUSEID and it passes for a real mouse.
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// The scancode is the one key code filled in, so the translator has to recognise keys by it and
// not by the keysym's `sym`.
SDL_Event key(SDL_Scancode sc, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat;
  return e;
}
// Touch coordinates are fractions of the window from 0 to 1, unlike the mouse's pixels, with y
// still counted from the top.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Ends one frame: what was handled since the last call comes out. The FrameInput is new each time,
// so anything that carries over comes from the translator's own state.
FrameInput next(EventTranslator& t) {
  FrameInput in;
  t.fill(in, 1.0f / 60.0f);
  return in;
}

TEST(WindowInput, OnAPhoneTheLeftButtonIsFingerZeroAsAScriptWouldGiveIt) {
  // The same story written as a script and played by the runner's script player.
  const auto script = zep::InputScript::parse(
      "0 touch 0 began 100 430\n1 touch 0 moved 140 400\n3 touch 0 ended 140 400\n");
  zep::ScriptPlayer player(script);
  // The script gives plain coordinates and names no screen element, so the locator has nothing to
  // find.
  const zep::ScriptPlayer::ElementLocator none = [](std::string_view) {
    return std::optional<glm::vec2>();
  };
  EventTranslator t(Platform::Android, kW, kH);
  // One inner list per frame. The script's y values are these flipped: 480 - 50 = 430 and 480 - 80
  // = 400. The empty third frame checks a finger held still, and the last one that nothing lingers
  // after the release.
  const std::vector<std::vector<SDL_Event>> frames = {
      {mouseMotion(100, 50), mouseButton(true, 100, 50)},
      {mouseMotion(140, 80)},
      {},
      {mouseButton(false, 140, 80)},
      {}};
  for (size_t f = 0; f < frames.size(); ++f) {
    for (const SDL_Event& e : frames[f]) t.handle(e);
    const FrameInput got = next(t);
    FrameInput want;
    player.fill(static_cast<int>(f), want, none);
    // Fatal, because the loop below indexes both lists by the same i.
    ASSERT_EQ(got.touches.size(), want.touches.size()) << "frame " << f;
    for (size_t i = 0; i < got.touches.size(); ++i) {
      EXPECT_EQ(got.touches[i].fingerId, want.touches[i].fingerId) << "frame " << f;
      EXPECT_EQ(got.touches[i].phase, want.touches[i].phase) << "frame " << f;
      EXPECT_EQ(got.touches[i].position, want.touches[i].position) << "frame " << f;
    }
    EXPECT_TRUE(got.mouseEvents.empty()) << "a phone's mouse sends no buttons";
  }
}

// A touch has one phase per frame, so when press and release arrive together the release has to
// wait for the following frame, or the game would miss the tap.
TEST(WindowInput, AClickWithinOneFrameStillBeginsAndEndsInTwo) {
  EventTranslator t(Platform::Android, kW, kH);
  t.handle(mouseButton(true, 10, 10));
  t.handle(mouseButton(false, 10, 10));
  // The declarators are evaluated from left to right, so a, b and c are three frames in a row.
  FrameInput a = next(t), b = next(t), c = next(t);
  ASSERT_EQ(a.touches.size(), 1u);
  EXPECT_EQ(a.touches[0].phase, TouchPhase::Began);
  ASSERT_EQ(b.touches.size(), 1u);
  EXPECT_EQ(b.touches[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(c.touches.empty());
}

TEST(WindowInput, CtrlOrTheRightButtonAddsAFingerMirroredAboutTheCentre) {
  for (bool useCtrl : {true, false}) {
    EventTranslator t(Platform::Android, kW, kH);
    t.handle(mouseMotion(200, 100));
    t.handle(mouseButton(true, 200, 100));
    // Uses up the frame in which finger 0 begins, so the second finger joins a touch already under
    // way.
    next(t);
    if (useCtrl)
      t.handle(key(SDL_SCANCODE_LCTRL, true));
    else
      t.handle(mouseButton(true, 200, 100, SDL_BUTTON_RIGHT));
    FrameInput in = next(t);
    ASSERT_EQ(in.touches.size(), 2u) << (useCtrl ? "ctrl" : "right button");
    EXPECT_EQ(in.touches[1].fingerId, 1);
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Began);
    // SDL's (200, 100) is (200, 380) to the game, and its mirror about the centre (400, 240) is
    // (600, 100). The inner kH - 100 is the flip, the outer one the mirror.
    EXPECT_EQ(in.touches[1].position, glm::vec2(kW - 200, kH - (kH - 100)));
    t.handle(mouseMotion(250, 100));
    in = next(t);
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches[1].position, glm::vec2(kW - 250, 100));
    t.handle(mouseButton(false, 250, 100));  // the first finger lifts: both go
    in = next(t);
    ASSERT_EQ(in.touches.size(), 2u);
    // Ctrl or the right button is still held here, yet the mirrored finger cannot stay without the
    // first, and the next frame shows no touch at all.
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Ended);
    EXPECT_TRUE(next(t).touches.empty());
  }
}

TEST(WindowInput, OnDesktopTheMouseStaysAMouse) {
  EventTranslator t(Platform::Desktop, kW, kH);
  t.handle(mouseMotion(30, 40));
  t.handle(mouseButton(true, 30, 40, SDL_BUTTON_RIGHT));
  t.handle(mouseButton(true, 30, 40));
  FrameInput in = next(t);
  EXPECT_TRUE(in.touches.empty());
  ASSERT_EQ(in.mouseEvents.size(), 2u);
  // Events keep their order of arrival, right before left. SDL numbers these buttons 3 and 1, the
  // game 1 and 0.
  EXPECT_EQ(in.mouseEvents[0].button, 1);
  EXPECT_EQ(in.mouseEvents[1].button, 0);
  EXPECT_TRUE(in.mouseEvents[1].down);
  EXPECT_EQ(in.mousePosition, glm::vec2(30, kH - 40));
  // A button still held gives no further event; presses are handed over once.
  EXPECT_TRUE(next(t).mouseEvents.empty());
}

TEST(WindowInput, TouchScreenFingersKeysTextAndResizes) {
  EventTranslator t(Platform::Android, kW, kH);
  // SDL's finger ids are arbitrary; the game gets small numbers in order of touching, so 77
  // becomes 0 and 78 becomes 1.
  t.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  t.handle(finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f));
  SDL_Event fake = mouseButton(true, 1, 1);
  fake.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse made up from the touch: ignored
  t.handle(fake);
  t.handle(key(SDL_SCANCODE_LEFT, true));
  t.handle(key(SDL_SCANCODE_LEFT, true, true));  // a repeat is not a new press
  // A release with no press before it is still passed on.
  t.handle(key(SDL_SCANCODE_X, false));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "ğü");
  t.handle(text);
  FrameInput in = next(t);
  ASSERT_EQ(in.touches.size(), 2u);
  EXPECT_EQ(in.touches[0].fingerId, 0);
  // 0.5 * 800 = 400 across, and (1 - 0.25) * 480 = 360 up from the bottom.
  EXPECT_EQ(in.touches[0].position, glm::vec2(400, 360));
  EXPECT_EQ(in.touches[1].fingerId, 1);
  // Three key events went in; the repeat is dropped.
  ASSERT_EQ(in.keyEvents.size(), 2u);
  EXPECT_EQ(in.keyEvents[0].key, Key::Left);
  EXPECT_TRUE(in.keyEvents[0].down);
  EXPECT_EQ(in.keyEvents[1].key, Key::X);
  EXPECT_FALSE(in.keyEvents[1].down);
  EXPECT_EQ(in.text, "ğü");

  t.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 1024;
  resize.window.data2 = 600;
  t.handle(resize);
  in = next(t);
  EXPECT_EQ(in.screenWidth, 1024);
  EXPECT_EQ(in.screenHeight, 600);
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
  // Finger 78 sent nothing in this frame, but it is still down and must go on being reported
  // beside the one that lifts.
  EXPECT_EQ(in.touches[1].phase, TouchPhase::Stationary);
  EXPECT_TRUE(in.keyEvents.empty());
  EXPECT_TRUE(in.text.empty());
}

// The results screen's "Replay" button reads fingers: a click replays on a phone and does
// nothing on desktop, where the mouse is a mouse.
TEST(WindowInput, AClickOnReplayReplaysOnAndroidOnly) {
  for (Platform p : {Platform::Android, Platform::Desktop}) {
    zep::AppConfig config = zep::test::testConfig();
    // The app and the translator are told the platform separately and have to agree.
    config.platform = p;
    zep::App app(config);
    zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
    ASSERT_TRUE(app.loadSceneNow("level_1")) << app.lastSceneError();
    EventTranslator t(p, 1280, 720);
    FrameInput in;
    t.fill(in, 1.0f / 60);
    app.frame(in);
    // The results are switched on by hand instead of by finishing the level, and a frame runs
    // before the click so that the app has seen them active.
    app.findPath("Level/Results")->setActive(true);
    t.fill(in, 1.0f / 60);
    app.frame(in);
    const auto* replay = app.findPath("Level/Results/Replay")->getComponent<zep::UiImage>();
    const glm::vec2 c = replay->screenRect(1280, 720).center();
    // Loading the level already counts, so the check is on how many loads the click adds.
    const auto loads = app.scenesLoaded().size();
    // screenRect gives y from the bottom, so it is flipped back to SDL's y. The 1280x720 used here
    // must match the translator's size.
    t.handle(mouseMotion(static_cast<int>(c.x), static_cast<int>(720 - c.y)));
    t.handle(mouseButton(true, static_cast<int>(c.x), static_cast<int>(720 - c.y)));
    // The press goes out in the first frame and the release, handled after it, in the second; the
    // third leaves time for the load. The later releases find no button down.
    for (int f = 0; f < 3; ++f) {
      t.fill(in, 1.0f / 60);
      app.frame(in);
      t.handle(mouseButton(false, static_cast<int>(c.x), static_cast<int>(720 - c.y)));
    }
    EXPECT_EQ(app.scenesLoaded().size(), loads + (p == Platform::Android ? 1 : 0))
        << zep::platformName(p);
  }
}

}  // namespace
