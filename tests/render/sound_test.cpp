// Sound through OpenAL's loopback device: a playing source is heard and follows its pitch,
// one-shots play over it, stopping silences it; a missing clip or a closed output is silence.
// In space: a placed source fades with its distance from the camera, muffling takes its
// high notes, the mix's mute silences all, and a one-shot outlives its source.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/app.h"
#include "engine/audio/al/sound_output.h"
#include "engine/audio/al/sound_player.h"
#include "engine/audio/audio_mix.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "support/harness.h"

namespace {

// The loopback output, the made-up clips and the default length of listen() share this rate, so
// 44100 samples are one second throughout.
constexpr int kRate = 44100;

// A sine with a peak of 12000, well inside the 16-bit range, so its RMS is about 12000 * 0.707 =
// 8485. tone(441, 1) has 100 samples to a period and 441 whole periods, so it loops without a
// jump.
std::vector<std::int16_t> tone(float hz, float seconds) {
  std::vector<std::int16_t> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(12000 *
                                     std::sin(6.2831853f * hz * static_cast<float>(i) / kRate));
  return s;
}

// Squares are summed as doubles, since a tenth of a second of loud samples would overflow an int.
// An empty recording divides by 1 and gives 0.
double rms(const std::vector<std::int16_t>& s) {
  double sum = 0;
  for (auto v : s) sum += double(v) * v;
  return std::sqrt(sum / std::max<size_t>(s.size(), 1));
}

// Counts changes of sign, two to a period: 441 Hz over 4410 samples gives about 88. Zero counts as
// positive, so pure silence gives 0.
int crossings(const std::vector<std::int16_t>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

// Members are destroyed in reverse order, so the player goes before the output it was made with,
// and both before the harness. The source belongs to the harness's app; the pointer here owns
// nothing.
struct Loopback : ::testing::Test {
  zep::test::Harness h;
  zep::al::SoundOutput out = zep::al::SoundOutput::openLoopback(kRate);
  std::unique_ptr<zep::al::SoundPlayer> player;
  zep::AudioSource* source = nullptr;

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test meets a null player.
    ASSERT_TRUE(out.open()) << out.why();
    player =
        std::make_unique<zep::al::SoundPlayer>(out, std::string(ZEPHOLT_CONTENT_DIR) + "/sounds");
    player->addClip("tone", tone(441, 1), kRate);
    player->addClip("blip", tone(441, 0.05f), kRate);
    source = &h.app().createObject("Speaker").addComponent<zep::AudioSource>();
    source->clip = "tone";
    source->loop = true;
  }
  // The frame runs first, then the player picks up what the sources now ask for, then the samples
  // are mixed. One game frame passes per call, however many samples are asked for.
  std::vector<std::int16_t> listen(int samples = kRate / 10) {
    h.frame(1);
    player->update(h.app());
    return out.render(samples);
  }
};

TEST_F(Loopback, APlayingSourceIsHeardAndFollowsItsPitch) {
  EXPECT_LT(rms(listen()), 1.0) << "nothing plays before play()";
  source->play();
  listen(4096);  // the mixer takes a change a block of samples later
  const auto normal = listen();
  EXPECT_GT(rms(normal), 1000.0);
  source->pitch = 2;
  listen(4096);
  const auto high = listen();
  // Both recordings are equally long, so the ratio of crossings is the ratio of pitches, about 176
  // / 88. The tolerance covers crossings cut off at the ends.
  const double ratio = double(crossings(high)) / crossings(normal);
  EXPECT_NEAR(ratio, 2.0, 0.15) << crossings(normal) << " then " << crossings(high);
  source->stop();
  listen(4096);
  EXPECT_LT(rms(listen()), 1.0);
}

TEST_F(Loopback, OneShotsPlayOverASilentSourceAndPauseHoldsThePlace) {
  source->playOneShot("blip", 0.5f);
  // The blip lasts 0.05 * 44100 = 2205 samples, so a recording of 2048 ends before it does.
  EXPECT_GT(rms(listen(2048)), 500.0);
  EXPECT_FALSE(source->isPlaying());
  source->play();
  listen();
  source->pause();
  listen(4096);
  EXPECT_LT(rms(listen()), 1.0);
}

TEST_F(Loopback, TheShippedClipsPlayAndAMissingOneIsSilenceSaidOnce) {
  source->clip = "engine";
  source->play();
  listen(1024);
  EXPECT_GT(rms(listen()), 500.0) << "content/sounds/engine.wav";
  source->clip = "no_such_clip";
  source->play();
  // An update between the two play() calls makes the player meet the missing clip twice; without
  // it the count of log lines would prove little.
  listen();
  source->play();
  listen(4096);
  EXPECT_LT(rms(listen()), 1.0);
  int said = 0;
  for (const auto& line : h.log().lines()) said += line.find("no_such_clip") != std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST_F(Loopback, PlacedSourcesFadeWithDistanceAndMuffleAndMuteAreHeard) {
  h.app().createObject("Camera").addComponent<zep::Camera>();
  player->addClip("high", tone(4410, 1), kRate);
  source->spatial = true;
  source->minDistance = 2;
  source->play();
  // Full volume holds up to minDistance, then falls as minDistance / distance: at 4 it is 2/4 of
  // 8485, about 4243, and at 16 it is 2/16, about 1061. The bounds bracket these values.
  const struct {
    float distance;
    double loudest, quietest;  // RMS: 12000 * 0.707 at full volume
  } places[] = {{1, 9000, 8000}, {4, 4500, 3800}, {16, 1200, 900}};
  for (const auto& p : places) {
    source->transform().setPosition({0, 0, p.distance});
    listen(4096);
    const double heard = rms(listen());
    EXPECT_LT(heard, p.loudest) << p.distance;
    EXPECT_GT(heard, p.quietest) << p.distance;
  }
  // Back inside minDistance, so distance takes nothing from the level that the muffled sound is
  // compared with.
  source->transform().setPosition({0, 0, 1});
  source->clip = "high";
  source->play();
  listen(4096);
  const double clear = rms(listen());
  source->muffle = 1;
  listen(4096);
  EXPECT_LT(rms(listen()), clear * 0.5) << "muffled";
  h.app().system<zep::AudioMix>().muted = true;
  listen(4096);
  EXPECT_LT(rms(listen()), 1.0) << "muted";
  // The one-shot below has to be audible, so the mute must not outlast its own check.
  h.app().system<zep::AudioMix>().muted = false;

  source->stop();
  source->playOneShot("tone");
  // No frame runs between the request and this call, so the player first hears of the one-shot
  // when its source is already on the way out. The source pointer must not be used after this.
  h.app().destroy(source->object());
  EXPECT_GT(rms(listen(2048)), 1000.0) << "a one-shot outlives its source";
}

// A default-made output is closed, and the clip folder does not exist; playing must still run
// through an update without creating a voice.
TEST(Sound, WithoutAnOutputTheGamePlaysSilent) {
  zep::test::Harness h;
  zep::al::SoundOutput closed;
  zep::al::SoundPlayer player(closed, "/nowhere");
  auto& s = h.app().createObject("Speaker").addComponent<zep::AudioSource>();
  s.clip = "engine";
  s.play();
  h.frame(1);
  player.update(h.app());
  EXPECT_EQ(player.voiceCount(), 0u);
  EXPECT_FALSE(closed.open());
}

}  // namespace
