// banergizle ("banner gizle": hide the banner): when it starts, hides the banner of the
// banergoster it refers to. Menus switch its object on just before they leave the screen.
#pragma once

#include "engine/core/component.h"
#include "game/ads/banergoster.h"

namespace game::ads {

class banergizle : public zep::Behaviour {
  ZEP_COMPONENT(banergizle)
 public:
  zep::Ref<banergoster> reklam;  // "reklam": advert — whose banner to hide

  void start() override;
};

}  // namespace game::ads
