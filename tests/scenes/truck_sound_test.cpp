// What the truck of level 1 is heard doing, read off its sources as the backend reads them:
// gear clunks, the handbrake's ratchet, the air brakes only after a hard stop, the
// reversing alarm in reverse, the engine heard from inside in the cab view, the barrier's
// motor only while its arm swings, and loads that knock by how hard they land.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/drivetrain.h"
#include "game/sound/level_sounds.h"
#include "scenes/content_scene.h"

namespace {

struct Truck {
  scenes_test::ContentHarness t{"level_1"};
  zep::test::Harness& h = t.h;

  zep::AudioSource& source(std::string_view path) {
    return *h.object(path).getComponent<zep::AudioSource>();
  }
  zep::AudioSource& cab() { return source("Truck/Sound/Cab"); }
  zep::Drivetrain& drivetrain() { return *h.object("Truck").getComponent<zep::Drivetrain>(); }
  glm::vec2 at(std::string_view path) {
    return t.image(path).screenRect(h.width, h.height).center();
  }
  void press(std::string_view path, int frames = 2) { h.hold(at(path), frames, 3); }
  // How many one-shots of `clip` the cab plays while `act` runs.
  template <class Fn>
  int cabShots(std::string_view clip, Fn act) {
    int n = 0;
    std::uint64_t seen = cab().oneShotCount();
    act([&](int frames) {
      for (int i = 0; i < frames; ++i) {
        h.frame();
        if (cab().oneShotCount() != seen && cab().lastOneShot() == clip) ++n;
        seen = cab().oneShotCount();
      }
    });
    return n;
  }
};

TEST(TruckSound, TheDriversControlsAreHeard) {
  Truck k;
  k.h.seconds(0.5f);
  EXPECT_TRUE(k.source("Truck/Sound/Engine").isPlaying());
  EXPECT_EQ(k.cabShots("gear",
                       [&](auto run) {
                         k.press("Controls/GearUp");
                         run(30);
                         k.press("Controls/GearDown");
                         run(30);
                       }),
            2);
  EXPECT_EQ(k.cabShots("handbrake",
                       [&](auto run) {
                         k.h.touchBegin(4, k.at("Controls/Handbrake"));
                         run(20);  // held: one ratchet, not one a frame
                         k.h.touchEnd(4);
                         run(2);
                       }),
            1);

  // Down through neutral into reverse: the alarm sounds there and stops out of it.
  zep::AudioSource& beeper = k.source("Truck/Sound/Beeper");
  EXPECT_FALSE(beeper.isPlaying());
  k.press("Controls/GearDown");
  k.h.frame(30);
  k.press("Controls/GearDown");
  k.h.frame(30);
  ASSERT_LT(k.drivetrain().gear(), k.drivetrain().neutralGear());
  EXPECT_TRUE(beeper.isPlaying());
  k.press("Controls/GearUp");
  k.h.frame(30);
  EXPECT_FALSE(beeper.isPlaying());
}

TEST(TruckSound, TheAirBrakesHissOnlyWhenLetGoAfterAHardStop) {
  const struct {
    float gasSeconds;
    int hisses;
  } stops[] = {{3.0f, 1}, {0.4f, 0}};  // from about 5 m/s; from a crawl
  for (const auto& s : stops) {
    SCOPED_TRACE(s.gasSeconds);
    Truck k;
    k.h.frame(10);
    EXPECT_EQ(k.cabShots("airbrake",
                         [&](auto run) {
                           k.h.touchBegin(4, k.at("Controls/Gas"));
                           run(static_cast<int>(s.gasSeconds * 60));
                           k.h.touchMove(4, k.at("Controls/Brake"));
                           run(240);
                           EXPECT_LT(std::abs(k.drivetrain().bodySpeed()), 0.3f) << "stopped";
                           k.h.touchEnd(4);
                           run(5);
                         }),
              s.hisses);
  }
}

TEST(TruckSound, TheCabViewHearsTheEngineFromInside) {
  Truck k;
  k.h.frame(10);
  zep::AudioSource& engine = k.source("Truck/Sound/Engine");
  const float outside = engine.volume;
  EXPECT_EQ(engine.muffle, 0.0f);
  k.t.tap("Level/CameraButton");
  k.h.frame(2);
  ASSERT_TRUE(k.h.object("Truck/FrontCamera").activeInHierarchy());
  EXPECT_GT(engine.muffle, 0.3f);
  EXPECT_LT(engine.volume, outside * 0.8f);
}

TEST(TruckSound, TyresSquealWhileTheySlideSideways) {
  Truck k;
  k.h.frame(30);
  zep::AudioSource& tyres = k.source("Truck/Sound/Tyres");
  EXPECT_FALSE(tyres.isPlaying()) << "standing";
  // Thrown sideways, as in a skid: the tyres slide across the road.
  auto& body = *k.h.object("Truck").getComponent<zep::RigidBody>();
  body.setVelocity(k.h.object("Truck").transform().right() * 6.0f);
  k.h.frame(2);
  EXPECT_TRUE(tyres.isPlaying());
  EXPECT_GT(tyres.volume, 0.4f);
  k.h.seconds(4.0f);
  EXPECT_FALSE(tyres.isPlaying()) << "at rest again";
}

TEST(BarrierMotor, RunsOnlyWhileTheArmSwings) {
  Truck k;
  k.h.frame();  // the level's sounds are put on its barriers as it starts
  zep::AudioSource* motor = nullptr;
  std::vector<zep::AudioSource*> all;
  for (const auto& root : k.h.app().roots()) root->getComponentsInChildren(all);
  for (auto* s : all)
    if (s->clip == "barrier_motor") motor = s;
  ASSERT_NE(motor, nullptr);
  // Over 12 s the arm swings for 2 s at a time and rests between: both are heard as such.
  int moving = 0, resting = 0;
  for (int i = 0; i < 720; ++i) {
    k.h.frame();
    (motor->isPlaying() ? moving : resting)++;
  }
  EXPECT_GT(moving, 120);
  EXPECT_GT(resting, 240);
}

TEST(LoadThud, EveryLoadKnocksByHowHardItLands) {
  scenes_test::ContentHarness t("level_3");
  t.h.frame(2);
  std::vector<game::sound::LoadThud*> thuds;
  for (const auto& root : t.app().roots()) root->getComponentsInChildren(thuds);
  ASSERT_FALSE(thuds.empty());
  for (auto* l : thuds) EXPECT_NE(l->object().getComponent<zep::AudioSource>(), nullptr);
  const game::sound::LoadThud& l = *thuds.front();
  EXPECT_EQ(l.loudness(0.5f), 0.0f) << "a load settling is not heard";
  EXPECT_GT(l.loudness(2.0f), 0.0f);
  EXPECT_LT(l.loudness(2.0f), l.loudness(4.0f));
  EXPECT_EQ(l.loudness(20.0f), 1.0f);
}

}  // namespace
