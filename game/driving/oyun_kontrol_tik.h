// oyunKontrol_Tik ("game control click"): 1 while the on-screen element it sits on is held
// down, 0 otherwise.
#pragma once

#include "engine/core/component.h"

namespace game::driving {

class oyunKontrol_Tik : public zep::Behaviour {
  ZEP_COMPONENT(oyunKontrol_Tik)
 public:
  int tiklandi = 0;  // "clicked"

  void onPointerDown() override;
  void onPointerUp() override;
};

}  // namespace game::driving
