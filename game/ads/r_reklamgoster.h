// r_reklamgoster ("reklam göster": show the advert): when it starts with a qualifying
// attempt counter, shows the interstitial r_reklamiste requested, at once if it has loaded
// or in the first frame after it loads, for as long as this object lives.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game::ads {

class r_reklamgoster : public zep::Behaviour {
  ZEP_COMPONENT(r_reklamgoster)
 public:
  int carpmasayisi = 0;  // "çarpma sayısı": the attempt counter as read at start

  // The show routine, made and not started.
  zep::Routine ReklamiGoster();

  void start() override;
};

}  // namespace game::ads
