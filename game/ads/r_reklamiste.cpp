/*
 * Creates and loads an interstitial when the stored attempt counter qualifies, keeping it in a
 * static slot that outlives this object.
 */
#include "game/ads/r_reklamiste.h"

#include "engine/ads/ad_settings.h"
#include "engine/ads/ads.h"
#include "engine/app/app.h"
#include "game/ads/ad_rationing.h"

namespace game::ads {

InterstitialSlot r_reklamiste::reklamObjesi;
ZEP_STATIC_NAMED("r_reklamiste.reklamObjesi", &r_reklamiste::reklamObjesi);

ZEP_REGISTER(r_reklamiste, "r_reklamiste") { f.field("carp", &r_reklamiste::carp); }

void r_reklamiste::start() {
  carp = readAttemptCounter(zep::appOf(*this).prefs());
  // Returning here leaves the slot untouched, so an advert requested earlier stays in it.
  if (!qualifies(carp)) return;
  reklamObjesi.ad =
      world().system<zep::Ads>().network().createInterstitial(zep::interstitialAdUnitSetting());
  reklamObjesi.ad->loadAd(zep::AdRequestBuilder().build());
}

}  // namespace game::ads
