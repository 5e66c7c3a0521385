// UICont ("UI control"): the equipment control panel behind the excavator scene's menu. At
// start it sets the scene up for the vehicle and attachment chosen in the scene; its
// operations are the on-screen buttons' entry points: drive the excavator (`Hencock`),
// start the truck's sound, choose one of the three front attachments, and toggle two
// sub-menus. Which vehicle is driven is read every call from the vehicles' CarController2
// (enabled = driven), so the arm components act only while the excavator is driven.
#pragma once

#include "engine/core/component.h"

namespace game::excavator {

class UICont : public zep::Behaviour {
  ZEP_COMPONENT(UICont)
 public:
  enum class Baslanma_Araci { ekvator, kamyon };  // starting vehicle: excavator, truck
  enum class Ekvator_Ekipman { ekipman_A, ekipman_B, ekipman_C };  // excavator attachment

  Baslanma_Araci aracBoton = Baslanma_Araci::ekvator;  // "araç": vehicle
  Ekvator_Ekipman ekipmanBoton = Ekvator_Ekipman::ekipman_A;
  zep::Ref<zep::SceneObject> Hencock;      // the excavator
  zep::Ref<zep::SceneObject> Truck;        // the tipper
  zep::Ref<zep::SceneObject> FrontBucket;  // attachment A
  zep::Ref<zep::SceneObject> FrontLift;    // attachment B
  zep::Ref<zep::SceneObject> Forks;        // attachment C
  zep::Ref<zep::SceneObject> openKey;      // sub-menu toggled by MenuKey
  zep::Ref<zep::SceneObject> controlMenu;  // sub-menu toggled by ControlMenu

  void ControlUIHencock();
  void ControlUiTruck();
  void SoundMy();
  void Dop_ObHencock();
  void Dop_ObTruck();
  void Equipment_A();
  void Equipment_B();
  void Equipment_C();
  void MenuKey();
  void ControlMenu();

  void start() override;

 private:
  bool drives(const zep::Ref<zep::SceneObject>& vehicle) const;
  void setEquipment(bool enabled);
};

}  // namespace game::excavator

ZEP_ENUM(game::excavator::UICont::Baslanma_Araci, "ekvator", "kamyon");
ZEP_ENUM(game::excavator::UICont::Ekvator_Ekipman, "ekipman_A", "ekipman_B", "ekipman_C");
