/*
 * Polls an interstitial requested elsewhere once a frame from a routine, provided the stored
 * attempt counter qualifies.
 */
#include "game/ads/r_reklamgoster.h"

#include "engine/app/app.h"
#include "game/ads/ad_rationing.h"
#include "game/ads/r_reklamiste.h"

namespace game::ads {

ZEP_REGISTER(r_reklamgoster, "r_reklamgoster") {
  f.field("carpmasayisi", &r_reklamgoster::carpmasayisi);
}

void r_reklamgoster::start() {
  carpmasayisi = readAttemptCounter(zep::appOf(*this).prefs());
  if (qualifies(carpmasayisi)) startRoutine(ReklamiGoster());
}

zep::Routine r_reklamgoster::ReklamiGoster() {
  for (;;) {
    const auto& ad = r_reklamiste::reklamObjesi.ad;
    // An empty slot ends the routine instead of waiting, so the request has to be stored before
    // this point is reached.
    if (!ad) co_return;
    if (ad->isLoaded()) {
      ad->show();
      co_return;
    }
    co_await zep::NextFrame{};
  }
}

}  // namespace game::ads
