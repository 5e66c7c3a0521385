// reklam ("reklam": advert): a textured element that, on a phone, opens a fixed store page
// when a touch begins on it.
#pragma once

#include "engine/core/component.h"

namespace game::ads {

class reklam : public zep::Behaviour {
  ZEP_COMPONENT(reklam)
 public:
  static constexpr const char* kStoreLink = "market://details?id=com.lorquen.ombrasfree";
  void update() override;
};

}  // namespace game::ads
