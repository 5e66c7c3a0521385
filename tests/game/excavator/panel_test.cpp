// The equipment control panel (UICont) on the test machine with both vehicles on
// CarController2, and the three tutorials' chains, delays and records.
#include <gtest/gtest.h>

#include <optional>

#include "game/driving/car_controller2.h"
#include "game/excavator/tutorials.h"
#include "game/excavator/ui_cont.h"
#include "machine.h"

namespace excavator_test {
namespace {

using game::driving::CarController2;

// Adds to Machine what the panel switches between: a drive controller and an engine sound for both
// vehicles, and a third attachment. This Forks object is a separate one from the part of the same
// name under FrontBucket.
struct Yard : Machine {
  UICont* panel = nullptr;
  CarController2* hencockDrive = nullptr;
  CarController2* truckDrive = nullptr;
  zep::AudioSource* hencockEngine = nullptr;
  zep::AudioSource* truckEngine = nullptr;
  zep::SceneObject* forks = nullptr;

  // The panel is added by `open`, after a test has set the scene's starting state.
  Yard() {
    zep::App& app = h.app();
    // The engine is passed as a reference to a pointer so that the lambda fills the member of
    // Yard. It sits on a child object, which keeps it apart from the pump and tipper sounds on the
    // vehicles themselves.
    auto drive = [&](zep::SceneObject& vehicle, zep::AudioSource*& engine) {
      engine = &app.createObject("Engine", &vehicle).addComponent<zep::AudioSource>();
      engine->clip = "engine";
      auto& c = vehicle.addComponent<CarController2>();
      c.audioSourceCar = engine;
      return &c;
    };
    hencockDrive = drive(*root, hencockEngine);
    truckDrive = drive(truck->object(), truckEngine);
    forks = &part("Forks", nullptr);
  }
  // The fields are filled in right after the component is added and before the frame at the end,
  // so the panel's first frame sees a complete setup. Anything a test wants in place at the start
  // must be set before this call.
  void open(UICont::Baslanma_Araci vehicle, UICont::Ekvator_Ekipman attachment) {
    auto& o = h.app().createObject("Panel", canvas);
    panel = &o.addComponent<UICont>();
    panel->aracBoton = vehicle;
    panel->ekipmanBoton = attachment;
    panel->Hencock = root;
    panel->Truck = &truck->object();
    panel->FrontBucket = &bucket->object();
    panel->FrontLift = &lift->object();
    panel->Forks = forks;
    panel->openKey = &part("OpenKey", canvas);
    panel->controlMenu = &part("ControlMenu", canvas);
    h.frame();
  }
  // The flags stand for FrontBucket, FrontLift and Forks in that order, and all three must match.
  // It reads each object's own active flag, not whether its components are enabled.
  bool attachments(bool a, bool b, bool c) {
    return bucket->object().activeSelf() == a && lift->object().activeSelf() == b &&
           forks->activeSelf() == c;
  }
};

TEST(UICont, StartingWithTheTruckOnlyPlaysItsSound) {
  Yard y;
  y.hencockDrive->setEnabled(false);
  y.rear->setEnabled(false);  // a mixed state the scene chose: left as it is
  y.forks->setActive(false);
  // The attachment passed here is the forks, which the test has just hidden. They must stay hidden
  // and the other two shown, which proves that the attachment choice is not applied when the truck
  // is the starting vehicle.
  y.open(UICont::Baslanma_Araci::kamyon, UICont::Ekvator_Ekipman::ekipman_C);
  EXPECT_TRUE(y.truckEngine->isPlaying());
  EXPECT_FALSE(y.hencockEngine->isPlaying());
  EXPECT_FALSE(y.hencockDrive->enabled());
  EXPECT_FALSE(y.rear->enabled());
  EXPECT_TRUE(y.front->enabled());
  EXPECT_TRUE(y.attachments(true, true, false));
}

TEST(UICont, StartingWithTheExcavatorShowsTheChosenAttachmentAndEnablesItsArms) {
  struct Case {
    UICont::Ekvator_Ekipman attachment;
    bool a, b, c;
  } cases[] = {{UICont::Ekvator_Ekipman::ekipman_A, true, false, false},
               {UICont::Ekvator_Ekipman::ekipman_B, false, true, false},
               {UICont::Ekvator_Ekipman::ekipman_C, false, false, true}};
  for (const Case& c : cases) {
    Yard y;
    y.truckDrive->setEnabled(false);
    y.hencockDrive->setEnabled(false);
    // Everything the panel is expected to switch on is switched off first; otherwise the checks
    // below would pass without the panel doing anything.
    for (zep::Component* e :
         std::initializer_list<zep::Component*>{y.rear, y.front, y.lift, y.bucket})
      e->setEnabled(false);
    y.open(UICont::Baslanma_Araci::ekvator, c.attachment);
    // All three attachments start active, so a match means the panel hid the two that were not
    // chosen.
    EXPECT_TRUE(y.attachments(c.a, c.b, c.c)) << static_cast<int>(c.attachment);
    EXPECT_TRUE(y.hencockDrive->enabled());
    EXPECT_TRUE(y.hencockEngine->isPlaying());
    // Lift and bucket must be enabled even in the cases where their object is hidden: the
    // component's flag and the object's active flag are independent.
    EXPECT_TRUE(y.rear->enabled() && y.front->enabled() && y.lift->enabled() &&
                y.bucket->enabled());
  }
}

TEST(UICont, ArmButtonsActOnlyWhileTheExcavatorIsDriven) {
  Yard y;
  y.open(UICont::Baslanma_Araci::ekvator, UICont::Ekvator_Ekipman::ekipman_A);
  // The scene's truck button: the truck drives, the excavator stops, then the panel.
  y.hencockDrive->setEnabled(false);
  y.truckDrive->setEnabled(true);
  y.panel->ControlUiTruck();
  y.panel->Dop_ObHencock();
  y.panel->Dop_ObTruck();
  EXPECT_FALSE(y.rear->enabled() || y.front->enabled() || y.lift->enabled() || y.bucket->enabled());
  EXPECT_TRUE(y.truck->enabled());
  // Taken before the button is pressed. An enabled boom would turn by one degree per frame, so ten
  // frames without any change, compared exactly, show that the disabled arm ignores its button.
  const glm::vec3 boom = y.rear->myRotation_Arrow2;
  y.rear->kepceR_Yukari_trueorfalse->pressed = true;
  y.h.frame(10);
  EXPECT_EQ(y.rear->myRotation_Arrow2, boom);

  y.truckDrive->setEnabled(false);
  // The test does not enable the excavator's controller itself; it relies on this call for that.
  // The boom button is still held from above, so the boom starts to turn as soon as the rear arm
  // runs again.
  y.panel->ControlUIHencock();
  y.panel->Dop_ObTruck();  // the excavator drives now: the tipper's keys stop
  EXPECT_FALSE(y.truck->enabled());
  y.h.frame(10);
  EXPECT_GT(y.rear->myRotation_Arrow2.x, boom.x);
}

TEST(UICont, PanelOperationsWithoutADrivenVehicleAndTheSubMenus) {
  Yard y;
  y.open(UICont::Baslanma_Araci::ekvator, UICont::Ekvator_Ekipman::ekipman_B);
  // The starting state is recorded rather than assumed, so the test checks that a call flips the
  // flag and a second one restores it, whichever way it began.
  const bool shown = y.panel->openKey->activeSelf();
  y.panel->MenuKey();
  EXPECT_NE(y.panel->openKey->activeSelf(), shown);
  y.panel->MenuKey();
  EXPECT_EQ(y.panel->openKey->activeSelf(), shown);

  y.hencockDrive->setEnabled(false);
  y.truckDrive->setEnabled(false);
  y.panel->MenuKey();  // only while the excavator drives
  EXPECT_EQ(y.panel->openKey->activeSelf(), shown);
  y.panel->Dop_ObHencock();  // neither drives: nothing changes
  y.panel->Dop_ObTruck();
  EXPECT_TRUE(y.rear->enabled() && y.lift->enabled() && y.truck->enabled());

  const bool menu = y.panel->controlMenu->activeSelf();
  // Neither vehicle drives at this point, and the control menu still has to toggle, unlike the key
  // menu above.
  y.panel->ControlMenu();
  EXPECT_NE(y.panel->controlMenu->activeSelf(), menu);
  y.panel->ControlMenu();
  EXPECT_EQ(y.panel->controlMenu->activeSelf(), menu);

  // The engine has been playing since the panel opened, so it is stopped first; without that the
  // check below would prove nothing about the call.
  y.hencockEngine->stop();
  y.panel->ControlUiTruck();  // the starting vehicle's sound, whichever drives
  EXPECT_TRUE(y.hencockEngine->isPlaying());
  EXPECT_FALSE(y.truckEngine->isPlaying());
}

// A tutorial over a small scene: overlay, content, and one hint object per field.
template <class T>
struct TutorialScene {
  zep::test::Harness h;
  T* tutorial = nullptr;
  zep::SceneObject* overlay = nullptr;
  zep::SceneObject* content = nullptr;
  // Hints start hidden so that a later active flag can come only from the tutorial. The tests read
  // the object's own flag, which does not depend on the overlay being shown.
  zep::SceneObject& hint(const char* name) {
    auto& o = h.app().createObject(name, overlay);
    o.setActive(false);
    return o;
  }
  explicit TutorialScene(std::optional<int> stored = std::nullopt) {
    // The record has to be in the store before the holder is activated below, since waking is when
    // the tutorial decides whether to open. Without a value the store has no record at all, which
    // is different from a stored 0.
    if (stored) h.prefs().setInt(key(), *stored);
    zep::App& app = h.app();
    overlay = &app.createObject("Tutorial");
    content = &app.createObject("Level");
    auto& holder = app.createObject("Tutorials");
    holder.setActive(false);  // so the fields are set before it wakes
    tutorial = &holder.addComponent<T>();
    tutorial->tutorial = overlay;
    tutorial->levelscene = content;
    tutorial->skip = &hint("skip");
    tutorial->yukari = &hint("yukari");
    tutorial->asagi = &hint("asagi");
    // The choice must be made at compile time because the hint fields differ between the tutorial
    // types, and naming a missing one would not compile.
    if constexpr (std::is_same_v<T, Tutorial3>) {
      tutorial->dortayakasagi = &hint("dortayakasagi");
      tutorial->sagadonme = &hint("sagadonme");
    } else {
      tutorial->agizyukari = &hint("agizyukari");
    }
    holder.setActive(true);
  }
  // The constructor writes and the tests read the record through this one function. A type other
  // than the first two falls through to the last key, so a fourth tutorial would need its own
  // branch.
  static const char* key() {
    if constexpr (std::is_same_v<T, Tutorial1>) return "tutorial1";
    if constexpr (std::is_same_v<T, Tutorial2>) return "tutorial2";
    return "tutorial3";
  }
};

// The fixture is empty because each test builds its own TutorialScene; it exists so that the typed
// tests below run once for each of the three tutorial types.
template <class T>
class Tutorials : public ::testing::Test {};
using AllTutorials = ::testing::Types<Tutorial1, Tutorial2, Tutorial3>;
TYPED_TEST_SUITE(Tutorials, AllTutorials);

TYPED_TEST(Tutorials, OpensOnAFreshStoreAndClosingStoresItsRecord) {
  TutorialScene<TypeParam> s;
  EXPECT_TRUE(s.overlay->activeSelf());
  EXPECT_FALSE(s.content->activeSelf());
  s.h.frame();
  s.tutorial->skip_Click();
  EXPECT_FALSE(s.overlay->activeSelf());
  EXPECT_TRUE(s.content->activeSelf());
  EXPECT_EQ(s.h.prefs().getInt(s.key(), 0), 1);

  for (int stored : {1, 7, -3}) {  // any non-zero record counts as done
    // A new scene with its own harness, checked without running a frame: the overlay must already
    // be closed by the time the holder has woken.
    TutorialScene<TypeParam> again(stored);
    EXPECT_FALSE(again.overlay->activeSelf()) << stored;
    EXPECT_TRUE(again.content->activeSelf()) << stored;
  }
}

TYPED_TEST(Tutorials, APressShowsTheNextHintHalfASecondLater) {
  TutorialScene<TypeParam> s;
  s.h.frame();
  zep::SceneObject* next;
  if constexpr (std::is_same_v<TypeParam, Tutorial3>) {
    s.tutorial->yukari_click();  // the rear chain: up is followed by legs down
    next = s.tutorial->dortayakasagi.get();
  } else {
    s.tutorial->yukari_click();
    next = s.tutorial->asagi.get();
  }
  // The delay is 0.5 s, or 30 frames. The checks are at 29 frames (0.483 s) and 31 (0.517 s),
  // leaving a frame on either side so that rounding in the summed time cannot decide the result.
  s.h.frame(29);  // 29/60 s
  EXPECT_FALSE(next->activeSelf());
  s.h.frame(2);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_FALSE(s.tutorial->yukari->activeSelf());  // handlers hide nothing and show no first hint
}

TEST(Tutorial3, ChainEndsAtTheCloseButtonAndTwoPressesStartTwoRoutines) {
  TutorialScene<Tutorial3> s;
  s.h.frame();
  s.tutorial->sagadonme_click();  // pressed out of order: still shows the hint after it
  s.h.seconds(0.6f);
  EXPECT_TRUE(s.tutorial->skip->activeSelf());

  // Taking this press as time 0, its hint is due at 0.5 s and the one from the second press, at
  // 0.3 s, is due at 0.8 s. The first check at 0.55 s would fail if the second press restarted the
  // wait. Hiding the hint by hand then lets the check at 0.85 s see the second routine show it
  // again.
  s.tutorial->asagi_click();
  s.h.seconds(0.3f);
  s.tutorial->asagi_click();
  s.h.seconds(0.25f);
  EXPECT_TRUE(s.tutorial->yukari->activeSelf());  // the first routine
  s.tutorial->yukari->setActive(false);
  s.h.seconds(0.3f);
  EXPECT_TRUE(s.tutorial->yukari->activeSelf());  // and the second one, 0.5 s after its press
}

}  // namespace
}  // namespace excavator_test
