#include "game/ads/banergoster.h"

#include "engine/ads/ad_settings.h"
#include "engine/ads/ads.h"
#include "engine/core/app.h"

namespace game::ads {

ZEP_REGISTER(banergoster, "banergoster") {}

namespace {
// The banner outlives this component (it is the network's); an event that arrives after
// the component has gone with its scene is not delivered to it.
zep::BannerHandler forward(banergoster& self, const char* what,
                           void (banergoster::*handler)(zep::BannerView&,
                                                        const zep::AdEventArgs&)) {
  return [target = zep::Ref<banergoster>(&self), what, handler](zep::BannerView& sender,
                                                                const zep::AdEventArgs& args) {
    banergoster* live = target.tryGet();
    if (!live) return;
    live->app().lifecycle().invoke(*live, what,
                                   [&](zep::Component&) { (live->*handler)(sender, args); });
  };
}
}  // namespace

void banergoster::start() {
  RequestBanner();
  bannerView->show();
}

void banergoster::RequestBanner() {
  bannerView = app().system<zep::Ads>().network().createBanner(
      zep::bannerAdUnitSetting(), zep::AdSize::SmartBanner, zep::AdPosition::Bottom);
  bannerView->onAdLoaded.add(forward(*this, "HandleAdLoaded", &banergoster::HandleAdLoaded));
  bannerView->onAdFailedToLoad.add(
      forward(*this, "HandleAdFailedToLoad", &banergoster::HandleAdFailedToLoad));
  bannerView->onAdOpening.add(forward(*this, "HandleAdOpened", &banergoster::HandleAdOpened));
  bannerView->onAdClosed.add(forward(*this, "HandleAdClosed", &banergoster::HandleAdClosed));
  bannerView->onAdLeavingApplication.add(
      forward(*this, "HandleAdLeftApplication", &banergoster::HandleAdLeftApplication));
  bannerView->loadAd(createAdRequest());
}

zep::AdRequest banergoster::createAdRequest() {
  return zep::AdRequestBuilder()
      .addTestDevice(zep::kSimulatorTestDevice)
      .addTestDevice(zep::adTestDeviceSetting())
      .addKeyword("game")
      .setGender(zep::AdGender::Male)
      .setBirthday(1985, 1, 1)
      .tagForChildDirectedTreatment(false)
      .addExtra("color_bg", "9B30FF")
      .build();
}

void banergoster::HandleAdLoaded(zep::BannerView&, const zep::AdEventArgs&) {
  app().log().write("HandleAdLoaded event received.");
}

void banergoster::HandleAdFailedToLoad(zep::BannerView&, const zep::AdEventArgs& args) {
  app().log().write("HandleFailedToReceiveAd event received with message: " + args.message);
}

void banergoster::HandleAdOpened(zep::BannerView&, const zep::AdEventArgs&) {
  app().log().write("HandleAdOpened event received");
}

void banergoster::HandleAdClosed(zep::BannerView&, const zep::AdEventArgs&) {
  app().log().write("HandleAdClosed event received");
}

void banergoster::HandleAdLeftApplication(zep::BannerView&, const zep::AdEventArgs&) {
  app().log().write("HandleAdLeftApplication event received");
}

}  // namespace game::ads
