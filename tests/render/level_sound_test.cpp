// Level 1 heard through OpenAL's loopback device, as a player with speakers hears it: the
// idling truck is not silent, the engine's note follows its revolutions up and falls at a
// change up, a button gives its click, the end of the run its sting, the pause screen holds
// the sound and its switch mutes it, also in the next run.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/al/sound_output.h"
#include "engine/audio/al/sound_player.h"
#include "engine/audio/audio_source.h"
#include "engine/vehicle/drivetrain.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"
#include "support/scratch_dir.h"

namespace {

constexpr int kRate = 44100;
constexpr int kPerFrame = kRate / 60;

using Samples = std::vector<std::int16_t>;

double rms(const Samples& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Strength of one frequency in the samples (Goertzel), scaled to the amplitude of a sine.
double strength(const Samples& s, double hz) {
  const double w = 2 * std::numbers::pi * hz / kRate, c = 2 * std::cos(w);
  double a = 0, b = 0;
  for (auto v : s) {
    const double n = v + c * a - b;
    b = a;
    a = n;
  }
  return 2 * std::sqrt(std::max(a * a + b * b - c * a * b, 0.0)) / double(s.size());
}

// The strongest frequency between lo and hi, in 1 Hz steps.
double dominant(const Samples& s, double lo, double hi) {
  double best = lo, top = -1;
  for (double f = lo; f <= hi; f += 1) {
    const double v = strength(s, f);
    if (v > top) top = v, best = f;
  }
  return best;
}

struct HeardLevel {
  scenes_test::ContentHarness level;
  zep::al::SoundOutput out = zep::al::SoundOutput::openLoopback(kRate);
  std::unique_ptr<zep::al::SoundPlayer> player;

  explicit HeardLevel(zep::AppConfig config = zep::test::testConfig())
      : level("level_1", std::move(config)) {
    EXPECT_TRUE(out.open()) << out.why();
    player =
        std::make_unique<zep::al::SoundPlayer>(out, std::string(ZEPHOLT_CONTENT_DIR) + "/sounds");
  }
  zep::test::Harness& h() { return level.h; }
  // Plays frames and returns what was heard during them; `meanHz` gets the engine's
  // firing frequency averaged over them.
  Samples play(int frames, float* meanHz = nullptr) {
    Samples heard;
    float sum = 0;
    for (int i = 0; i < frames; ++i) {
      h().frame();
      player->update(level.app());
      const auto block = out.render(kPerFrame);
      heard.insert(heard.end(), block.begin(), block.end());
      sum += firingHz();
    }
    if (meanHz) *meanHz = sum / float(std::max(frames, 1));
    return heard;
  }
  glm::vec2 centre(std::string_view path) {
    return level.image(path).screenRect(h().width, h().height).center();
  }
  // Taps the GUI button of that text (two frames); false when none shows.
  bool tapGui(std::string_view text) {
    for (const auto& g : h().gui())
      if (g.text == text) {
        h().tap({g.rect.x + g.rect.width / 2, float(h().height) - (g.rect.y + g.rect.height / 2)});
        return true;
      }
    return false;
  }
  zep::Drivetrain& drivetrain() { return *h().object("Truck").getComponent<zep::Drivetrain>(); }
  // The note of the engine clip: its firing frequency at 1200 rev/min is 60 Hz.
  float firingHz() { return drivetrain().rpm() / 1200.0f * 60.0f; }
};

TEST(LevelSound, TheEngineNoteFollowsTheRevsUpAndDropsAtAChangeUp) {
  HeardLevel l;
  // Only the truck: the barrier's motor sings its own note at the roadside.
  std::vector<zep::AudioSource*> sources;
  for (const auto& root : l.level.app().roots()) root->getComponentsInChildren(sources, true);
  for (auto* s : sources)
    if (s->clip == "barrier_motor") s->setEnabled(false);
  l.play(30);
  float idleHz = 0;
  const Samples idle = l.play(15, &idleHz);
  EXPECT_GT(rms(idle), 300.0) << "the idling truck is heard";
  EXPECT_NEAR(dominant(idle, 20, 300), idleHz, idleHz * 0.12) << "idle";

  l.h().touchBegin(1, l.centre("Controls/Gas"));
  l.play(90);
  float revvedHz = 0;
  const Samples revved = l.play(15, &revvedHz);
  ASSERT_GT(revvedHz, idleHz * 1.5f) << "the gas revs the engine up";
  EXPECT_GT(rms(revved), rms(idle)) << "louder under throttle";
  EXPECT_NEAR(dominant(revved, 20, 300), revvedHz, revvedHz * 0.12) << "revved";

  const int gear = l.drivetrain().gear();
  l.h().touchBegin(2, l.centre("Controls/GearUp"));
  l.play(1);
  l.h().touchEnd(2);
  // Through the change and the clutch closing again.
  for (int i = 0; i < 60 && l.firingHz() > revvedHz * 0.85f; ++i) l.play(1);
  ASSERT_EQ(l.drivetrain().gear(), gear + 1);
  float shiftedHz = 0;
  const Samples shifted = l.play(12, &shiftedHz);
  ASSERT_LT(shiftedHz, revvedHz * 0.85f) << "the revs fall at the change up";
  EXPECT_NEAR(dominant(shifted, 20, 300), shiftedHz, shiftedHz * 0.12) << "after the change";
  EXPECT_LT(dominant(shifted, 20, 300), dominant(revved, 20, 300) * 0.9);
}

TEST(LevelSound, AButtonClicksAndTheRunEndsOnItsSting) {
  const struct {
    const char* what;
    void (*end)(game::levelflow::LevelManager&);
    double hz;     // the sting's first note
    double other;  // the other sting's, not heard
  } endings[] = {
      {"win", [](game::levelflow::LevelManager& m) { m.Win(); }, 523.25, 392.0},
      {"time out", [](game::levelflow::LevelManager& m) { m.GameOver("Time Out!"); }, 392.0,
       523.25},
  };
  for (const auto& e : endings) {
    SCOPED_TRACE(e.what);
    HeardLevel l;
    const Samples before = l.play(20);
    // The camera button: a button that changes nothing the ear would notice besides.
    l.h().touchBegin(1, l.centre("Level/CameraButton"));
    const Samples tapped = l.play(3);
    l.h().touchEnd(1);
    l.play(20);
    EXPECT_GT(strength(tapped, 1200), 8 * strength(before, 1200) + 20) << "the click";

    auto& manager = *l.h().object("Level").getComponent<game::levelflow::LevelManager>();
    const Samples quiet = l.play(10);
    e.end(manager);
    const Samples sting = l.play(8);
    EXPECT_GT(strength(sting, e.hz), 10 * strength(quiet, e.hz) + 50);
    EXPECT_LT(strength(sting, e.other), strength(sting, e.hz) / 3);
  }
}

TEST(LevelSound, ThePauseScreenHoldsTheSoundAndItsSwitchMutesItForGood) {
  zep::test::ScratchDir dir;
  zep::AppConfig config = zep::test::testConfig();
  config.inMemoryPrefs = false;
  config.prefsPath = (dir.path() / "prefs.sqlite").string();
  {
    HeardLevel l(config);
    EXPECT_GT(rms(l.play(30)), 300.0);
    l.h().tap(l.centre("Level/PauseButton"));
    l.play(5);
    EXPECT_LT(rms(l.play(10)), 200.0) << "the engine holds while the game is paused";

    ASSERT_TRUE(l.tapGui("Sound: On"));
    l.play(5);
    EXPECT_EQ(l.h().prefs().getInt("sessiz"), 1);
    // Back to the game: the engine runs again, and is not heard.
    ASSERT_TRUE(l.tapGui("Resume Game"));
    l.play(5);
    EXPECT_EQ(l.level.app().time().timeScale(), 1.0f);
    EXPECT_LT(rms(l.play(20)), 1.0) << "muted";
  }
  HeardLevel next(config);
  EXPECT_LT(rms(next.play(30)), 1.0) << "still muted in the next run";
}

}  // namespace
