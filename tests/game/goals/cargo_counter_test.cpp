// The two loading-zone counters: numbered loads counted once each against identical loads
// counted on every arrival, the texts they show and the win 3 seconds after completion.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/goals/yukbindir.h"
#include "game/goals/yukbindirtoplu.h"
#include "goal_level.h"

namespace {

using game::goals::yukbindir;
using game::goals::yukbindirtoplu;
using goals_test::GoalLevel;

// A loading zone with its counter and count text; arrivals are told to it directly.
template <class Counter>
struct Zone {
  GoalLevel level{"level_3"};
  Counter* counter = nullptr;
  zep::UiText* text = nullptr;

  explicit Zone(int maxyuk) {
    auto& zone = level.app().createObject("Zone");
    counter = &zone.addComponent<Counter>();
    counter->levelManager = level.lm;
    counter->maxyuk = maxyuk;
    text = &level.app().createObject("CargoText").addComponent<zep::UiText>();
    if constexpr (std::is_same_v<Counter, yukbindir>)
      counter->txtkargo2 = text;
    else
      counter->txtkargo = text;
    level.h.frame();  // start
  }
  // A collider of an object with this name enters the zone.
  std::string arrive(const std::string& name) {
    counter->onTriggerEnter(level.box(name, {0, 0, 0}, {1, 1, 1}, true));
    return text->text();
  }
  int wins() const { return level.lm->wins; }
};

TEST(yukbindir, EachNumberedLoadCountsOnceAndTheLevelIsWonThreeSecondsAfterTheLast) {
  Zone<yukbindir> z(3);
  EXPECT_EQ(z.text->text(), "0/3");
  EXPECT_EQ(z.arrive("yuk1"), "1/3");
  EXPECT_EQ(z.arrive("yuk2"), "2/3");
  EXPECT_EQ(z.arrive("yuk1"), "2/3");
  EXPECT_EQ(z.arrive("yuk3"), "3/3");
  z.level.h.seconds(2.9f);
  EXPECT_EQ(z.wins(), 0);
  z.level.h.seconds(0.15f);
  EXPECT_EQ(z.wins(), 1);

  // Complete: a numbered load not counted yet stays uncounted, and every arrival, of any
  // name, leads to another Win 3 seconds later.
  EXPECT_EQ(z.arrive("yuk4"), "3/3");
  EXPECT_EQ(z.counter->yuk[3], 0);
  EXPECT_EQ(z.arrive("Truck"), "3/3");
  z.level.h.seconds(3.05f);
  EXPECT_EQ(z.wins(), 3);
}

TEST(yukbindir, RequiredCountsThatCannotOrNeedNotBeReached) {
  {
    Zone<yukbindir> z(16);  // only fifteen names exist
    for (int n = 1; n <= 15; ++n) z.arrive("yuk" + std::to_string(n));
    EXPECT_EQ(z.text->text(), "15/16");
    z.level.h.seconds(4.0f);
    EXPECT_EQ(z.wins(), 0);
  }
  {
    Zone<yukbindir> z(0);  // complete from the start: the first collider of any name wins
    EXPECT_EQ(z.text->text(), "0/0");
    EXPECT_EQ(z.arrive("Truck"), "0/0");
    z.level.h.seconds(3.05f);
    EXPECT_EQ(z.wins(), 1);
  }
  {
    Zone<yukbindir> z(2);  // names count exactly
    for (const char* name : {"Yuk1", "yuk1 ", "yuk16", "yuk0", "yuk", "Truck"})
      EXPECT_EQ(z.arrive(name), "0/2") << name;
    z.level.h.seconds(4.0f);
    EXPECT_EQ(z.wins(), 0);
  }
}

TEST(yukbindir, WinStillFollowsWhenTheRunEndsDuringTheWait) {
  Zone<yukbindir> z(1);
  z.arrive("yuk7");
  z.level.h.seconds(1.0f);
  z.level.lm->GameOver("Time Out!");
  z.level.h.seconds(2.1f);
  EXPECT_EQ(z.wins(), 1);
  EXPECT_EQ(z.level.result->text(), "Excellent!");
}

TEST(yukbindirtoplu, EveryLoadArrivalCountsButTheLastOneOnlyWins) {
  {
    Zone<yukbindirtoplu> z(3);
    EXPECT_EQ(z.text->text(), "0/3");
    for (const char* other : {"Truck", "yuk1", "Yuk", "yuk "}) EXPECT_EQ(z.arrive(other), "0/3");
    EXPECT_EQ(z.arrive("yuk"), "1/3");
    EXPECT_EQ(z.arrive("yuk"), "2/3");
    EXPECT_EQ(z.arrive("yuk"), "2/3") << "the completing arrival is not shown";
    EXPECT_EQ(z.counter->sayi, 2);
    z.level.h.seconds(2.9f);
    EXPECT_EQ(z.wins(), 0);
    z.level.h.seconds(0.15f);
    EXPECT_EQ(z.wins(), 1);
    z.arrive("Truck");
    z.level.h.seconds(3.05f);
    EXPECT_EQ(z.wins(), 1) << "other names change nothing, even when complete";
  }
  // One required load, and a count below zero down to the lowest a scene can hold (where
  // maxyuk - 1 must not wrap round): the first load is the last one needed.
  for (int maxyuk : {1, -2, std::numeric_limits<int>::min()}) {
    Zone<yukbindirtoplu> z(maxyuk);
    EXPECT_EQ(z.arrive("yuk"), "0/" + std::to_string(maxyuk));
    z.level.h.seconds(3.05f);
    EXPECT_EQ(z.wins(), 1) << maxyuk;
  }
}

// Loads that really move through a trigger volume on the physics world.
class Mover : public zep::Behaviour {
  ZEP_COMPONENT(Mover)
 public:
  std::vector<float> legs;  // z velocity for each second
  void fixedUpdate() override {
    const auto second = static_cast<size_t>(world().time().time());
    if (second < legs.size())
      object().getComponent<zep::RigidBody>()->setVelocity({0, 0, legs[second]});
  }
};
ZEP_REGISTER(Mover, "TestCargoMover") {}

TEST(yukbindirtoplu, TheSameLoadLeavingAndComingBackCountsAgain) {
  Zone<yukbindirtoplu> z(3);
  auto& volume = z.counter->object().addComponent<zep::BoxCollider>();  // the zone's volume
  volume.size = {2, 2, 2};
  volume.isTrigger = true;
  auto& load = z.level.body("yuk", {0, 0, -3}, {0.5f, 0.5f, 0.5f});
  load.object().addComponent<Mover>().legs = {4, -4, 4, 0};  // in, back out, in again
  auto& truck = z.level.body("Truck", {3, 1.2f, -3}, {1, 1, 1});
  truck.setVelocity({-3, 0, 3});  // crosses the zone above the load: not a load
  z.level.h.seconds(4.0f);
  EXPECT_EQ(z.text->text(), "2/3") << "in, out and back in: two arrivals of the one load";
  EXPECT_EQ(z.wins(), 0);
}

TEST(yukbindir, NumberedLoadsDrivenIntoTheZoneCountOnceEach) {
  Zone<yukbindir> z(2);
  auto& volume = z.counter->object().addComponent<zep::BoxCollider>();
  volume.size = {2, 2, 2};
  volume.isTrigger = true;
  auto& first = z.level.body("yuk1", {0, 0, -3}, {0.5f, 0.5f, 0.5f});
  first.object().addComponent<Mover>().legs = {4, -4, 4, 0};  // arrives twice
  auto& second = z.level.body("yuk2", {0.6f, 0, 3.5f}, {0.5f, 0.5f, 0.5f});
  second.object().addComponent<Mover>().legs = {0, 0, -3, 0};  // arrives in the third second
  z.level.h.seconds(2.0f);
  EXPECT_EQ(z.text->text(), "1/2");
  z.level.h.seconds(1.1f);
  EXPECT_EQ(z.text->text(), "2/2");
  EXPECT_EQ(z.wins(), 0);
  z.level.h.seconds(3.1f);
  EXPECT_EQ(z.wins(), 1);
}

}  // namespace
