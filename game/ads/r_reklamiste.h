// r_reklamiste ("reklam iste": request an advert): when it starts, requests an interstitial
// if the attempt counter qualifies (ad_rationing.h). The request made last in the app run
// is kept in reklamObjesi, where r_reklamgoster finds it.
#pragma once

#include <memory>

#include "engine/ads/ad_network.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace game::ads {

// The interstitial held for the app run; a record so the per-run reset can clear it.
struct InterstitialSlot {
  std::shared_ptr<zep::InterstitialAd> ad;
  template <class List>
  static void describe(List&) {}
};

class r_reklamiste : public zep::Behaviour {
  ZEP_COMPONENT(r_reklamiste)
 public:
  int carp = 0;  // "çarp": the attempt counter as read at start

  // The interstitial requested last in this app run; empty until the first request.
  static InterstitialSlot reklamObjesi;  // "reklam objesi": advert object

  void start() override;
};

}  // namespace game::ads
