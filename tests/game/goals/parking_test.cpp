// The parking challenge: the six flags and the states they lead to, the 4-second hold with
// its countdown, and a truck with its nose and tail markers driven into the bay on the
// physics world (parked for 4 s wins; leaving at 3.9 s does not, and coming back counts
// from 3 again).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/goals/parkedildi.h"
#include "game/goals/parking_manager.h"
#include "game/goals/parking_trigger.h"
#include "game/goals/trigger_front_back.h"
#include "goal_level.h"

namespace {

using game::goals::ParkingManager;
using game::goals::ParkingTrigger;
using game::goals::TriggerFrontBack;
using game::goals::TriggerType;
using goals_test::GoalLevel;

// Exercises the bay in three ways: flags set by hand on the manager, volumes called directly with
// tagged colliders, and a truck moved by the physics. Corner and end volumes write the six flags,
// and the manager turns them into isFinish, the marking's colour and the countdown. When the hold
// is complete it switches on the parked object, whose component calls Win. Bay builds that chain
// and runs one frame so the manager has started before flags change; DrivenBay adds the volumes
// and the truck.
const zep::Color kGreen{0, 1, 0, 1};
const zep::Color kWhite{1, 1, 1, 1};

// A parking level: the bay's manager with its marking, countdown panel and text, and the
// inactive object whose component wins the run.
struct Bay {
  GoalLevel level{"level_2"};
  ParkingManager* manager = nullptr;
  zep::MeshRenderer* marking = nullptr;
  zep::SceneObject* panel = nullptr;
  zep::UiText* countdown = nullptr;
  zep::SceneObject* parked = nullptr;

  explicit Bay(bool canLoadinnn = true) {
    zep::App& app = level.app();
    auto& bay = app.createObject("Bay");
    manager = &bay.addComponent<ParkingManager>();
    marking = &app.createObject("Marking", &bay).addComponent<zep::MeshRenderer>();
    marking->mesh = "plane";
    panel = &app.createObject("TimerCountMen");
    panel->setActive(false);
    countdown = &app.createObject("CountDownText", panel).addComponent<zep::UiText>();
    parked = &app.createObject("Parked");
    // Off before its component is added: that component wins as soon as its object is active, so
    // the run would otherwise be won in the start frame.
    parked->setActive(false);
    parked->addComponent<game::goals::parkedildi>().levelManager = level.lm;
    manager->parkedildi = parked;
    manager->TimerCountMen = panel;
    manager->CountDownText = countdown;
    manager->ParkRenderer = marking;
    manager->canLoadinnn = canLoadinnn;
    level.h.frame();  // start
  }
  // Writes what the volumes would write. A plain Bay has no volumes, so the flags keep these
  // values until the test changes them.
  void setAll(bool v) {
    manager->t0 = manager->t1 = manager->t2 = manager->t3 = v;
    manager->tFront = manager->tBack = v;
  }
  int wins() const { return level.lm->wins; }
};

TEST(ParkingManager, AllSixFlagsAreNeededForTheParkedState) {
  bool ParkingManager::*flags[] = {&ParkingManager::t0,     &ParkingManager::t1,
                                   &ParkingManager::t2,     &ParkingManager::t3,
                                   &ParkingManager::tFront, &ParkingManager::tBack};
  for (auto flag : flags) {
    Bay b;
    b.setAll(true);
    b.manager->*flag = false;  // for example the back marker outside the back volume
    // Five seconds is longer than the 4-second hold, so a bay that ignored the missing flag would
    // have completed by now.
    b.level.h.seconds(5.0f);
    EXPECT_FALSE(b.manager->isFinish);
    EXPECT_EQ(b.marking->material().color, kWhite);
    EXPECT_FALSE(b.panel->activeSelf());
    EXPECT_EQ(b.countdown->text(), "3");
    EXPECT_FALSE(b.parked->activeSelf());
  }
  Bay b;
  b.setAll(true);
  b.level.h.frame();
  EXPECT_TRUE(b.manager->isFinish);
  EXPECT_EQ(b.marking->material().color, kGreen);
  EXPECT_TRUE(b.panel->activeSelf());
  EXPECT_TRUE(b.countdown->object().activeSelf());
  EXPECT_EQ(b.countdown->text(), "3") << "the first parked frame shows 3";
}

TEST(ParkingManager, HoldingFourSecondsCountsDownAndCompletesOnce) {
  Bay b;
  b.setAll(true);
  std::vector<std::string> shown;
  // -1 means not seen yet, so each moment is stored once, at the first frame that shows it.
  double parkedAt = -1, completedAt = -1;
  for (int i = 0; i < 6 * 60; ++i) {
    b.level.h.frame();
    if (parkedAt < 0 && b.manager->isFinish) parkedAt = b.level.app().time().time();
    if (completedAt < 0 && b.manager->FinisheD) completedAt = b.level.app().time().time();
    // Keeps a text only when it differs from the last one kept, so some 240 frames of holding
    // shrink to four entries. Frames from completion on are left out because the countdown is over
    // by then.
    if (!b.manager->FinisheD && (shown.empty() || shown.back() != b.countdown->text()))
      shown.push_back(b.countdown->text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  // Both moments are read after whole frames, so the measured hold may be off by about a frame.
  EXPECT_NEAR(completedAt - parkedAt, 4.0, 1.5 / 60);
  EXPECT_TRUE(b.manager->Score);
  EXPECT_TRUE(b.parked->activeSelf());
  EXPECT_FALSE(b.panel->activeSelf());
  EXPECT_FALSE(b.countdown->object().activeSelf());
  EXPECT_EQ(b.wins(), 1);

  // Complete is final: the vehicle driving away changes nothing.
  b.setAll(false);
  // Longer than a whole hold, so a second completion would show up as another win.
  b.level.h.seconds(5.0f);
  EXPECT_EQ(b.marking->material().color, kGreen);
  EXPECT_EQ(b.wins(), 1);
  EXPECT_TRUE(b.parked->activeSelf());
}

TEST(ParkingManager, WithoutTheCountdownDisplayTheBayStillTurnsGreenAndCompletes) {
  Bay b(/*canLoadinnn=*/false);
  b.setAll(true);
  bool everShown = false;
  for (int i = 0; i < 5 * 60; ++i) {
    b.level.h.frame();
    // The text sits inside the panel and its own switch can be on while the panel is hidden, so it
    // is judged by the whole hierarchy and the panel by its own switch.
    everShown = everShown || b.panel->activeSelf() || b.countdown->object().activeInHierarchy();
    EXPECT_EQ(b.marking->material().color, kGreen);
  }
  EXPECT_FALSE(everShown);
  EXPECT_TRUE(b.parked->activeSelf());
  EXPECT_EQ(b.wins(), 1);
}

TEST(ParkingManager, ACheckStillPendingWhileTheManagerWasSwitchedOffIsNotDoubled) {
  Bay b;
  b.setAll(true);
  b.level.h.frame();  // parked: the finish check is pending
  b.manager->setEnabled(false);
  b.level.h.seconds(1.0f);
  b.manager->setEnabled(true);
  b.level.h.frame();
  // Exactly one check may be running: a second one started on re-enabling would leave two holds
  // with different end times.
  EXPECT_EQ(b.level.app().routines().runningFor(*b.manager), 1u);

  // The vehicle leaves and comes straight back: one fresh 4-second hold from here.
  b.setAll(false);
  // One frame with the flags cleared lets the manager see the departure. Clearing and setting them
  // between the same two frames would look like an unbroken hold.
  b.level.h.frame();
  b.setAll(true);
  b.level.h.frame();
  // The first check began more than a second before the new hold, so it would be over 4.5 seconds
  // old here and would have completed. The new one is at 3.5 and needs the 0.6 seconds below.
  b.level.h.seconds(3.5f);
  EXPECT_FALSE(b.parked->activeSelf()) << "a check from before the gap must not complete it";
  b.level.h.seconds(0.6f);
  EXPECT_TRUE(b.parked->activeSelf());
  EXPECT_EQ(b.wins(), 1);

  // Switching the bay's object off ends its check; back on, a new one starts.
  Bay o;
  o.setAll(true);
  o.level.h.frame();
  o.manager->object().setActive(false);
  o.level.h.seconds(1.0f);
  o.manager->object().setActive(true);
  o.level.h.frame();
  EXPECT_EQ(o.level.app().routines().runningFor(*o.manager), 1u);
  // The hold counts from switching the object back on, so a full 4 seconds must pass again, plus a
  // little for the frame it ends in.
  o.level.h.seconds(4.1f);
  EXPECT_TRUE(o.parked->activeSelf());
}

TEST(ParkingVolumes, CornersAndEndsReactOnlyToTheirOwnTags) {
  Bay b;
  // Makes a part that differs by its tag. The volumes are called directly, so where the part
  // stands does not matter.
  auto collider = [&](const char* tag) -> zep::Collider& {
    auto& c = b.level.box(std::string("Part") + tag, {50, 0, 0}, {1, 1, 1}, false);
    c.object().setTag(tag);
    return c;
  };
  zep::Collider& truck = collider("Player");
  zep::Collider& trailer = collider("Trailer");
  zep::Collider& cargo = collider("Cargo");
  zep::Collider& nose = collider("Front");
  zep::Collider& tail = collider("Back");

  struct Corner {
    // Counted from 1 while the flags count from 0: tNum 3 drives t2. The values 0 and 5 lie just
    // outside the range and must change no flag.
    int tNum;
    bool ParkingManager::*flag;  // nullptr: drives nothing
  } corners[] = {{1, &ParkingManager::t0},
                 {2, &ParkingManager::t1},
                 {3, &ParkingManager::t2},
                 {4, &ParkingManager::t3},
                 {0, nullptr},
                 {5, nullptr}};
  // Reads the four flags together, so a corner that wrote a neighbour's flag would be noticed too.
  auto cornerFlags = [&] {
    return std::vector<bool>{b.manager->t0, b.manager->t1, b.manager->t2, b.manager->t3};
  };
  for (const auto& c : corners) {
    auto& corner = b.level.app().createObject("Corner").addComponent<ParkingTrigger>();
    corner.tNum = c.tNum;
    corner.tManager = b.manager;
    SCOPED_TRACE(c.tNum);
    for (zep::Collider* other : {&cargo, &nose, &tail}) corner.onTriggerStay(*other);
    EXPECT_EQ(cornerFlags(), std::vector<bool>(4, false));
    for (zep::Collider* part : {&truck, &trailer}) {
      corner.onTriggerStay(*part);
      // A null member pointer must not be followed, so a corner without a flag compares false with
      // false. For tNum 3 the truck's stay sets t2, the cargo's exit leaves it set, and the
      // truck's own exit clears it.
      EXPECT_EQ(c.flag ? b.manager->*c.flag : false, c.flag != nullptr);
      corner.onTriggerExit(cargo);
      EXPECT_EQ(c.flag ? b.manager->*c.flag : false, c.flag != nullptr)
          << "other tags clear nothing";
      corner.onTriggerExit(*part);
      EXPECT_EQ(cornerFlags(), std::vector<bool>(4, false));
    }
  }

  struct End {
    TriggerType type;
    zep::Collider* marker;
    bool ParkingManager::*flag;  // nullptr: no flag changes
  } ends[] = {{TriggerType::Front, &nose, &ParkingManager::tFront},
              {TriggerType::Front, &tail, nullptr},
              {TriggerType::Front, &truck, nullptr},
              {TriggerType::Back, &tail, &ParkingManager::tBack},
              {TriggerType::Back, &nose, nullptr},
              {TriggerType::Back, &cargo, nullptr},
              {static_cast<TriggerType>(7), &tail, &ParkingManager::tBack}};  // acts as Back
  for (const auto& e : ends) {
    auto& volume = b.level.app().createObject("End").addComponent<TriggerFrontBack>();
    volume.manager = b.manager;
    volume.triggerType = e.type;
    SCOPED_TRACE(e.marker->object().tag());
    volume.onTriggerEnter(*e.marker);
    // With a null flag both comparisons are false, so a marker at the wrong end must leave both
    // flags clear. The nose in a Front volume expects tFront alone.
    EXPECT_EQ(b.manager->tFront, e.flag == &ParkingManager::tFront);
    EXPECT_EQ(b.manager->tBack, e.flag == &ParkingManager::tBack);
    volume.onTriggerExit(*e.marker);
    EXPECT_FALSE(b.manager->tFront || b.manager->tBack);
  }
}

// Drives its body along z towards `targetZ` at up to `speed`, landing on it exactly.
class DriveTo : public zep::Behaviour {
  ZEP_COMPONENT(DriveTo)
 public:
  float targetZ = 0;
  float speed = 4;
  void fixedUpdate() override {
    const float dz = targetZ - transform().position().z;
    // Dividing the distance left by the step gives the speed that covers it in one step, and the
    // clamp limits that to the allowed speed. From -9 to 0 at 4 this means full speed for about
    // 2.25 seconds, then one shorter step. On the target the result is zero, which holds the body
    // still.
    const float v = std::clamp(dz / zep::Time::kFixedStep, -speed, speed);
    object().getComponent<zep::RigidBody>()->setVelocity({0, 0, v});
  }
};
ZEP_REGISTER(DriveTo, "TestDriveTo") {}

// The bay of a parking level on the physics world: four corner volumes, the front and back
// volumes, and a truck (tagged "Player") with small nose and tail markers.
struct DrivenBay : Bay {
  DriveTo* driver = nullptr;

  DrivenBay() {
    // The order fixes which flag is which: the first two corners are at the back (t0 and t1), the
    // last two at the front (t2 and t3).
    const glm::vec3 corners[] = {
        {-0.7f, 0, -1.5f}, {0.7f, 0, -1.5f}, {0.7f, 0, 1.5f}, {-0.7f, 0, 1.5f}};
    for (int i = 0; i < 4; ++i) {
      auto& c = level.box("Corner" + std::to_string(i + 1), corners[i], {0.4f, 0.4f, 0.4f}, true);
      auto& t = c.object().addComponent<ParkingTrigger>();
      t.tNum = i + 1;
      t.tManager = manager;
    }
    auto end = [&](const char* name, float z, TriggerType type) {
      auto& t =
          level.box(name, {0, 0, z}, {1, 1, 0.6f}, true).object().addComponent<TriggerFrontBack>();
      t.manager = manager;
      t.triggerType = type;
    };
    end("FrontVolume", 2.0f, TriggerType::Front);
    end("BackVolume", -2.0f, TriggerType::Back);

    // Parked at 0 the truck covers -1 to 1 across and -2 to 2 along, so it reaches into all four
    // corner volumes. It has no gravity and so needs no ground.
    auto& truck = level.body("Truck", {0, 0, -9}, {2, 1, 4});
    truck.object().setTag("Player");
    driver = &truck.object().addComponent<DriveTo>();
    // Markers are children of the truck and move with it. At rest the nose marker spans 1.8 to
    // 2.0, inside the front volume's 1.7 to 2.3, and the tail mirrors it. The truck's own box
    // reaches these volumes too, but its tag does not count there.
    auto marker = [&](const char* tag, float z) {
      auto& m = level.box(std::string(tag) + "Marker", {0, 0, z}, {0.2f, 0.2f, 0.2f}, false,
                          &truck.object());
      m.object().setTag(tag);
    };
    marker("Front", 1.9f);
    marker("Back", -1.9f);
  }
  // Frames until the bay reads fully parked (or the limit); the game time it happened.
  double untilParked(float limit = 10) {
    // Parked is read slightly before the truck stops: the nose marker touches the front volume
    // when the truck is at about -0.3, and the other five flags are set by then. The time is
    // returned at the limit as well, so callers check isFinish themselves.
    for (float t = 0; t < limit && !manager->isFinish; t += level.h.dt) level.h.frame();
    return level.app().time().time();
  }
};

TEST(ParkingWithPhysics, TruckHeldInTheBayForFourSecondsWins) {
  DrivenBay b;
  b.driver->targetZ = 0;
  const double parkedAt = b.untilParked();
  ASSERT_TRUE(b.manager->isFinish);
  EXPECT_EQ(b.countdown->text(), "3");
  EXPECT_EQ(b.marking->material().color, kGreen);
  b.level.h.seconds(3.9f);
  EXPECT_FALSE(b.parked->activeSelf());
  // The text shows 0 throughout the last second, so reaching 0 is not yet completion.
  EXPECT_EQ(b.countdown->text(), "0");
  b.level.h.seconds(0.15f);
  EXPECT_TRUE(b.parked->activeSelf());
  EXPECT_NEAR(b.level.app().time().time() - parkedAt, 4.0, 0.2);
  EXPECT_EQ(b.wins(), 1);
  EXPECT_EQ(b.level.result->text(), "Excellent!");

  b.driver->targetZ = -9;  // driving away after the win changes nothing
  b.level.h.seconds(3.0f);
  EXPECT_EQ(b.wins(), 1);
  EXPECT_EQ(b.marking->material().color, kGreen);
}

TEST(ParkingWithPhysics, LeavingAfterThreePointNineSecondsDoesNotWinAndComingBackCountsFromThree) {
  DrivenBay b;
  b.driver->targetZ = 0;
  b.untilParked();
  ASSERT_TRUE(b.manager->isFinish);
  b.level.h.seconds(3.9f);
  // Only a tenth of a second of the hold is left. At 20 the tail marker clears its volume after
  // 0.3 units, about 0.015 seconds; at the usual 4 it would take 0.075.
  b.driver->speed = 20;
  b.driver->targetZ = 1.0f;  // the back corners and the tail marker leave their volumes
  b.level.h.seconds(1.0f);
  EXPECT_FALSE(b.manager->isFinish);
  // With the truck at 1 its rear is at -1, clear of the back corners that end at -1.3, and the
  // tail marker is near -0.9, clear of a volume that ends at -1.7. The front corners are still
  // covered, so t2 and t3 are not checked.
  EXPECT_FALSE(b.manager->t0 || b.manager->t1 || b.manager->tBack);
  EXPECT_EQ(b.countdown->text(), "3");
  EXPECT_EQ(b.marking->material().color, kWhite);
  EXPECT_FALSE(b.panel->activeSelf());

  b.driver->targetZ = 0;
  const double backAt = b.untilParked();
  ASSERT_TRUE(b.manager->isFinish);
  EXPECT_EQ(b.countdown->text(), "3") << "a fresh count";
  // Had the earlier 3.9 seconds been kept, the win would have come almost at once. 3.8 seconds is
  // still short of a fresh hold, and the 0.3 below takes it past 4.
  b.level.h.seconds(3.8f);
  EXPECT_FALSE(b.parked->activeSelf());
  EXPECT_EQ(b.wins(), 0);
  b.level.h.seconds(0.3f);
  EXPECT_TRUE(b.parked->activeSelf());
  EXPECT_NEAR(b.level.app().time().time() - backAt, 4.0, 0.2);
  EXPECT_EQ(b.wins(), 1);
}

}  // namespace
