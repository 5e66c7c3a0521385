/*
 * Switches components and objects on and off to match the vehicle being driven and the attachment
 * chosen. No record of the driven vehicle is kept here: `drives` reads it from the controllers, so
 * a controller has to be switched before the methods that depend on it run. Attachments work on
 * two levels, with `setEquipment` enabling their components and the `Equipment_` methods choosing
 * which object is active.
 */
#include "game/excavator/ui_cont.h"

#include "engine/core/scene_object.h"
#include "engine/ui/click_event.h"
#include "game/driving/car_controller2.h"
#include "game/excavator/front_arrow.h"
#include "game/excavator/front_bucket.h"
#include "game/excavator/front_lift.h"
#include "game/excavator/rear_arron.h"
#include "game/excavator/truck.h"

namespace game::excavator {

using driving::CarController2;

ZEP_REGISTER(UICont, "UICont") {
  f.field("aracBoton", &UICont::aracBoton);
  f.field("ekipmanBoton", &UICont::ekipmanBoton);
  f.field("Hencock", &UICont::Hencock);
  f.field("Truck", &UICont::Truck);
  f.field("FrontBucket", &UICont::FrontBucket);
  f.field("FrontLift", &UICont::FrontLift);
  f.field("Forks", &UICont::Forks);
  f.field("openKey", &UICont::openKey);
  f.field("controlMenu", &UICont::controlMenu);
}

// The panel's operations are its on-screen buttons' entry points.
ZEP_CLICK_ACTION(UICont, "ControlUIHencock", &UICont::ControlUIHencock);
ZEP_CLICK_ACTION(UICont, "ControlUiTruck", &UICont::ControlUiTruck);
ZEP_CLICK_ACTION(UICont, "SoundMy", &UICont::SoundMy);
ZEP_CLICK_ACTION(UICont, "Dop_ObHencock", &UICont::Dop_ObHencock);
ZEP_CLICK_ACTION(UICont, "Dop_ObTruck", &UICont::Dop_ObTruck);
ZEP_CLICK_ACTION(UICont, "Equipment_A", &UICont::Equipment_A);
ZEP_CLICK_ACTION(UICont, "Equipment_B", &UICont::Equipment_B);
ZEP_CLICK_ACTION(UICont, "Equipment_C", &UICont::Equipment_C);
ZEP_CLICK_ACTION(UICont, "MenuKey", &UICont::MenuKey);
ZEP_CLICK_ACTION(UICont, "ControlMenu", &UICont::ControlMenu);

namespace {

// A component the scene must have put on `object`; its absence stops the operation like
// an empty reference.
template <class T>
T& required(zep::SceneObject& object) {
  T* c = object.getComponent<T>();
  if (!c) throw zep::MissingReference();
  return *c;
}

}  // namespace

// Looks at the controller's own enabled flag and not at whether the vehicle object is active. A
// vehicle without a controller throws instead of counting as not driven.
bool UICont::drives(const zep::Ref<zep::SceneObject>& vehicle) const {
  return required<CarController2>(*vehicle).enabled();
}

// A truck start plays the sound and leaves the controllers, arm components and attachments as the
// scene has them. With `ekvator` and `ekipman_B`, the excavator is enabled first and then
// FrontLift becomes the one active attachment.
void UICont::start() {
  if (aracBoton == Baslanma_Araci::kamyon) {
    SoundMy();
    return;
  }
  ControlUIHencock();
  switch (ekipmanBoton) {
    case Ekvator_Ekipman::ekipman_A: Equipment_A(); break;
    case Ekvator_Ekipman::ekipman_B: Equipment_B(); break;
    case Ekvator_Ekipman::ekipman_C: Equipment_C(); break;
  }
}

// The controller is enabled first because `Dop_ObHencock` asks `drives` about it; in the reverse
// order an excavator not yet driven would not get its arm components enabled.
void UICont::ControlUIHencock() {
  required<CarController2>(*Hencock).setEnabled(true);
  SoundMy();
  Dop_ObHencock();
}

void UICont::ControlUiTruck() { SoundMy(); }

void UICont::SoundMy() {
  // The sound follows the vehicle the scene starts with, not the one being driven.
  const zep::Ref<zep::SceneObject>& vehicle = aracBoton == Baslanma_Araci::kamyon ? Truck : Hencock;
  required<CarController2>(*vehicle).audioSourceCar->play();
}

// The members FrontLift and FrontBucket hide the classes of the same name, hence the `excavator::`
// qualification. A missing component throws at its line, leaving those above it already switched.
void UICont::setEquipment(bool enabled) {
  required<RearArron>(*Hencock).setEnabled(enabled);
  required<FrontArrow>(*Hencock).setEnabled(enabled);
  required<excavator::FrontLift>(*FrontLift).setEnabled(enabled);
  required<excavator::FrontBucket>(*FrontBucket).setEnabled(enabled);
}

// The excavator is tested first, so the truck's controller is looked up only when the excavator is
// not driven. If neither is driven, the components keep their state.
void UICont::Dop_ObHencock() {
  if (drives(Hencock))
    setEquipment(true);
  else if (drives(Truck))
    setEquipment(false);
}

void UICont::Dop_ObTruck() {
  if (drives(Truck))
    required<excavator::Truck>(*Truck).setEnabled(true);
  else if (drives(Hencock))
    required<excavator::Truck>(*Truck).setEnabled(false);
}

// Each of the three equipment methods sets all three objects, so the result does not depend on
// which attachment was showing before.
void UICont::Equipment_A() {
  FrontBucket->setActive(true);
  FrontLift->setActive(false);
  Forks->setActive(false);
}
void UICont::Equipment_B() {
  FrontLift->setActive(true);
  FrontBucket->setActive(false);
  Forks->setActive(false);
}
void UICont::Equipment_C() {
  Forks->setActive(true);
  FrontBucket->setActive(false);
  FrontLift->setActive(false);
}

// While the excavator is not driven the click is ignored, and a menu that is already open stays
// open.
void UICont::MenuKey() {
  if (!drives(Hencock)) return;
  openKey->setActive(!openKey->activeSelf());
}

void UICont::ControlMenu() { controlMenu->setActive(!controlMenu->activeSelf()); }

}  // namespace game::excavator
