// Key and pad bindings: the file's lines, faults with their line numbers, a player's file
// over the defaults, and the fingers they hold on the truck's controls.
#include "backends/window/bindings.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <set>
#include <sstream>

#include "backends/window/event_translator.h"
#include "engine/app/app.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/ui/ui_image.h"
#include "engine/vehicle/drivetrain.h"
#include "game/driving/button_true_false.h"
#include "game/levelflow/key_help.h"
#include "support/harness.h"
#include "support/scratch_dir.h"

namespace {

using zep::sdl::BindingError;
using zep::sdl::Bindings;

// A line the parser refuses throws BindingError out of parse and fails the test by itself. The
// count is for a file that could not be opened: its text arrives empty, without an error.
TEST(Bindings, TheShippedDefaultsParse) {
  std::ifstream f(std::string(ZEPHOLT_CONTENT_DIR) + "/bindings/default.bindings");
  std::stringstream s;
  s << f.rdbuf();
  const Bindings b = Bindings::parse(s.str());
  EXPECT_GT(b.all().size(), 10u);
}

// The keys the pause screen and the F1 box list for each control are the keys the shipped
// bindings give it (the pause and help keys are the components' own).
TEST(Bindings, TheListedKeysAreTheShippedOnes) {
  std::ifstream f(std::string(ZEPHOLT_CONTENT_DIR) + "/bindings/default.bindings");
  std::stringstream text;
  text << f.rdbuf();
  const Bindings b = Bindings::parse(text.str());
  // Each row is matched either by hold bindings on its paths or by axis bindings of its name; the
  // side left empty does not apply to that control.
  const struct {
    const char* action;
    std::vector<std::string> paths;  // hold bindings on these controls
    const char* axis;                // or axis bindings of this axis
  } cases[] = {
      {"gas", {"Controls/Gas"}, ""},
      {"brake", {"Controls/Brake"}, ""},
      {"steer", {}, "steer"},
      {"gear up / down", {"Controls/GearUp", "Controls/GearDown"}, ""},
      {"handbrake", {"Controls/Handbrake"}, ""},
      {"camera / top view", {"Level/CameraButton", "CameraButton/TopView"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // The row is found by its action text, so an entry renamed in the help table stops here,
    // before the end iterator could be dereferenced.
    const auto entry =
        std::find_if(std::begin(game::levelflow::kKeyHelp), std::end(game::levelflow::kKeyHelp),
                     [&](const auto& e) { return std::string(e.action) == c.action; });
    ASSERT_NE(entry, std::end(game::levelflow::kKeyHelp));
    std::set<zep::Key> listed, bound;
    std::string name;
    // The added comma closes the last name, which no separator would otherwise follow. Spaces are
    // dropped and letters lowered before the lookup: a text such as "Up / W" would give "up" at
    // the slash and "w" at the added comma.
    for (const char ch : std::string(entry->keys) + ",") {
      if (ch == '/' || ch == ',') {
        listed.insert(zep::keyFromName(name));
        name.clear();
      } else if (ch != ' ') {
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      }
    }
    for (const auto& binding : b.all()) {
      // The help text lists keys only, so pad bindings of the same control must not count as
      // unlisted ones.
      if (binding.input.kind != zep::sdl::BindingInput::Kind::Key) continue;
      const bool held = binding.kind == zep::sdl::Binding::Kind::Hold &&
                        std::find(c.paths.begin(), c.paths.end(), binding.path) != c.paths.end();
      const bool axis = binding.kind == zep::sdl::Binding::Kind::Axis && binding.axis == c.axis;
      if (held || axis) bound.insert(static_cast<zep::Key>(binding.input.code));
    }
    EXPECT_FALSE(listed.count(zep::Key::None)) << entry->keys << ": a name no key has";
    // Comparing sets ignores order and repeats, but fails both for a listed key that is not bound
    // and for a bound key that is not listed.
    EXPECT_EQ(listed, bound) << entry->keys;
  }
}

TEST(Bindings, ABadLineIsRefusedWithItsNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"hold key:nosuch @Controls/Gas", "unknown key"},
      {"hold key:up Controls/Gas", "hold INPUT @PATH"},
      {"hold pad:nosuch @Gas", "unknown pad control"},
      {"hold mouse:1 @Gas", "key:NAME or pad:NAME"},
      {"axis steer key:left 2", "from -1 to 1"},
      {"wheel steer 10 10 5", "wheel NAME CX CY R DEGREES"},
      {"wheel steer 0.2x 10 5 90", "screen position"},
      {"wheel steer 10 10 5 0", "0 to 3600"},
      {"jump key:up @Gas", "unknown binding"},
      // The file's own words are echoed escaped and cut.
      {"hold key:\x1b[2J @Gas", "unknown key '\\u001B[2J'"},
      {"jump\x07\x07 key:up @Gas", "unknown binding 'jump\\u0007\\u0007'"},
  };
  for (const auto& [line, reason] : cases) {
    try {
      Bindings::parse(std::string("# comment\n\nhold key:up @Controls/Gas\n") + line + "\n");
      ADD_FAILURE() << line << " was accepted";
    } catch (const BindingError& e) {
      EXPECT_EQ(e.line(), 4) << line;
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
      // The raw escape character must not reach the message, where a terminal would act on it.
      EXPECT_EQ(std::string(e.what()).find('\x1b'), std::string::npos);
    }
  }
  try {
    // The unknown word is over a mebibyte long; the message may quote only a short piece of it.
    Bindings::parse("jump" + std::string(1u << 20, 'x') + " key:up @Gas\n");
    ADD_FAILURE() << "a huge line was accepted";
  } catch (const BindingError& e) {
    EXPECT_LT(std::string(e.what()).size(), 600u);
  }
}

TEST(Bindings, APlayersFileReplacesTheDefaultsUnlessALineIsBad) {
  const zep::test::ScratchDir scratch("zep_bind");
  const std::filesystem::path dir = scratch.path();
  const std::string defaults = (dir / "default").string(), user = (dir / "user").string();
  // The unnamed stream is closed at the end of its statement, so the text is on disk before load
  // reads it.
  std::ofstream(defaults) << "hold key:up @Gas\nhold key:down @Brake\n";
  std::string report;
  std::ofstream(user) << "hold key:w @Gas\n";
  // One binding, not three: the player's file replaces the defaults as a whole and is not merged
  // with them.
  EXPECT_EQ(Bindings::load(defaults, user, report).all().size(), 1u);
  EXPECT_TRUE(report.empty());
  // Opening the file again empties it first. Its good first line is dropped along with the bad
  // one, so the two defaults come back, and the blank line counts, which makes the bad line number
  // 3.
  std::ofstream(user) << "hold key:w @Gas\n\nhold key:w Gas\n";
  EXPECT_EQ(Bindings::load(defaults, user, report).all().size(), 2u) << "the defaults stay";
  EXPECT_NE(report.find(user + ": line 3"), std::string::npos) << report;
  EXPECT_EQ(Bindings::load(defaults, (dir / "absent").string(), report).all().size(), 2u);
}

TEST(Bindings, KeysHoldFingersOnTheControlsAndTurnTheWheel) {
  zep::test::Harness h;
  zep::registerContentScenes(h.app(), ZEPHOLT_CONTENT_DIR);
  ASSERT_TRUE(h.app().loadSceneNow("level_1")) << h.app().lastSceneError();
  h.frame(1);
  Bindings b = Bindings::parse(
      "hold key:up @Controls/Gas\naxis steer key:right 1\nwheel steer 200 200 100 450\n");
  // The size must be the one given to screenRect below, or the finger and the expected centre
  // would be worked out for different screens.
  zep::sdl::EventTranslator t(zep::Platform::Android, 1280, 720);
  zep::sdl::HeldInputs held;
  held.keys = &t;
  // One frame of input: apply turns the held keys into fingers, then fill collects them as
  // touches. The result is only looked at and not passed to the app, so the scene stays as its
  // first frame left it.
  auto step = [&] {
    b.apply(h.app(), held, t);
    zep::FrameInput in;
    t.fill(in, 1.0f / 60);
    return in;
  };
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.scancode = SDL_SCANCODE_UP;
  t.handle(down);
  step();  // the key's own frame
  zep::FrameInput in = step();
  const auto* gas = h.app().findPath("Controls/Gas");
  ASSERT_NE(gas, nullptr);
  const glm::vec2 centre = gas->getComponent<zep::UiImage>()->screenRect(1280, 720).center();
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_EQ(in.touches[0].position, centre);
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  t.handle(up);
  in = step();
  // The finger is still reported in the frame after the key goes up, with its end phase, so that a
  // control can see the release.
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_EQ(in.touches[0].phase, zep::TouchPhase::Ended);

  // Steering right: a finger from the top of the circle turning clockwise, step by step.
  SDL_Event right = down;
  // The copied event is still a key-down; only its key changes.
  right.key.keysym.scancode = SDL_SCANCODE_RIGHT;
  t.handle(right);
  in = step();
  in = step();
  ASSERT_EQ(in.touches.size(), 1u);
  const glm::vec2 first = in.touches[0].position;
  // The circle's top is (200, 300), as touch y grows upwards. Turning clockwise from there raises
  // x and lowers y, while the distance to the centre stays 100.
  EXPECT_GT(first.x, 200);
  EXPECT_NEAR(glm::distance(first, glm::vec2(200, 200)), 100, 0.01);
  for (int i = 0; i < 10; ++i) in = step();
  EXPECT_GT(in.touches[0].position.x, first.x);
  EXPECT_LT(in.touches[0].position.y, first.y);
  right.type = SDL_KEYUP;
  t.handle(right);
  in = step();
  EXPECT_EQ(in.touches.at(0).phase, zep::TouchPhase::Ended) << "let go: the wheel springs back";
}

// Fields not set here stay zero, the repeat flag among them, so a down event reads as a fresh
// press.
SDL_Event keyEvent(SDL_Scancode sc, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  return e;
}

// Taps quicker than a frame: each press of E goes down and up between two frames, 40 ms
// after the one before, and each still reaches the gear-up button as a press of its own.
TEST(Bindings, EveryQuickTapOfAKeyIsAPressOfItsOwn) {
  zep::test::Harness h;
  zep::registerContentScenes(h.app(), ZEPHOLT_CONTENT_DIR);
  ASSERT_TRUE(h.app().loadSceneNow("level_1")) << h.app().lastSceneError();
  h.seconds(1);  // settle on the springs
  auto& drivetrain = *h.object("Truck").getComponent<zep::Drivetrain>();
  const int first = drivetrain.gear();
  Bindings b = Bindings::parse("hold key:e @Controls/GearUp\n");
  zep::sdl::EventTranslator t(zep::Platform::Android, h.width, h.height);
  zep::sdl::HeldInputs held;
  held.keys = &t;
  // At 60 frames a second these fall in frames 0, 2 and 4: 0.040 s, for example, lies between
  // 0.0333 and 0.0500.
  const float taps[] = {0.000f, 0.040f, 0.080f};
  const float frameTime = 1.0f / 60;
  int nextTap = 0;
  // The last tap comes in frame 4, which leaves 55 frames for presses still waiting and for the
  // gear changes to finish.
  for (int f = 0; f < 60; ++f) {
    const float from = static_cast<float>(f) * frameTime;
    while (nextTap < 3 && taps[nextTap] < from + frameTime) {  // down and up in this frame
      // Both events arrive before apply runs, so the key is already up by then; looking only at
      // which keys are down would miss the tap.
      t.handle(keyEvent(SDL_SCANCODE_E, true));
      t.handle(keyEvent(SDL_SCANCODE_E, false));
      ++nextTap;
    }
    b.apply(h.app(), held, t);
    zep::FrameInput in;
    t.fill(in, frameTime);
    h.app().frame(in);
  }
  // A tap that was lost, or merged with its neighbour, would leave the gear lower than this.
  EXPECT_EQ(drivetrain.gear(), first + 3);
}

// The shipped keys drive the excavator panel's own pedals in its scene: the up arrow holds
// the forward pedal, which the machine reads.
TEST(Bindings, TheShippedKeysPressTheExcavatorPanelsPedals) {
  zep::test::Harness h;
  zep::registerContentScenes(h.app(), ZEPHOLT_CONTENT_DIR);
  // Set before the scene loads, so the values are in place whenever something in it first reads
  // them.
  h.prefs().setInt("tutorial1", 1);
  h.prefs().setInt("tutorial2", 1);
  h.prefs().setInt("tutorial3", 1);
  ASSERT_TRUE(h.app().loadSceneNow("kazici")) << h.app().lastSceneError();
  h.frame(2);
  std::ifstream f(std::string(ZEPHOLT_CONTENT_DIR) + "/bindings/default.bindings");
  std::stringstream text;
  text << f.rdbuf();
  Bindings b = Bindings::parse(text.str());
  zep::sdl::EventTranslator t(zep::Platform::Android, h.width, h.height);
  zep::sdl::HeldInputs held;
  held.keys = &t;
  const auto* pedal = h.app().findPath("Controls/Forward");
  ASSERT_NE(pedal, nullptr);
  // A pedal under a hidden parent is inactive too, so this tells a hidden panel apart from a key
  // that does nothing.
  ASSERT_TRUE(pedal->activeInHierarchy()) << "the panel is shown";
  const auto* pressed = pedal->getComponent<game::driving::ButtonTrueFalse>();
  // No key-up follows, so the pedal must still be held after the last frame. Here the input does
  // go through the app's own frames, unlike in the wheel test.
  t.handle(keyEvent(SDL_SCANCODE_UP, true));
  for (int i = 0; i < 3; ++i) {
    b.apply(h.app(), held, t);
    zep::FrameInput in;
    t.fill(in, 1.0f / 60);
    h.app().frame(in);
  }
  EXPECT_TRUE(pressed->pressed);
}

}  // namespace
