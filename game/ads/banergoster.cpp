/*
 * Creates a banner through the app's ad network and turns its five events into log lines. Starting
 * the component runs RequestBanner, which attaches one forwarder per event before loading. While
 * the component lives, an event goes through the lifecycle to the matching Handle method;
 * afterwards the forwarder calls the line writer itself. Both routes end in the same writer, so
 * the text does not depend on which was taken.
 */
#include "game/ads/banergoster.h"

#include "engine/ads/ad_settings.h"
#include "engine/ads/ads.h"
#include "engine/app/app.h"

namespace game::ads {

// No field is registered: bannerView is made at run time, not read from a scene.
ZEP_REGISTER(banergoster, "banergoster") {}

namespace {
// The five lines the banner's events write; the handlers only log.
using LineWriter = void (*)(zep::Log&, const zep::AdEventArgs&);
void loadedLine(zep::Log& log, const zep::AdEventArgs&) {
  log.write("HandleAdLoaded event received.");
}
// The text differs from the handler's name, HandleAdFailedToLoad. A message of "timeout" ends the
// line "with message: timeout".
void failedLine(zep::Log& log, const zep::AdEventArgs& args) {
  log.write("HandleFailedToReceiveAd event received with message: " + args.message);
}
void openedLine(zep::Log& log, const zep::AdEventArgs&) {
  log.write("HandleAdOpened event received");
}
void closedLine(zep::Log& log, const zep::AdEventArgs&) {
  log.write("HandleAdClosed event received");
}
void leftLine(zep::Log& log, const zep::AdEventArgs&) {
  log.write("HandleAdLeftApplication event received");
}

// The banner outlives this component (it is the network's): an event that arrives after
// the component has gone with its scene still writes its line, straight to the app's log,
// since the handler touches nothing of the component.
zep::BannerHandler forward(banergoster& self, const char* what,
                           void (banergoster::*handler)(zep::BannerView&, const zep::AdEventArgs&),
                           LineWriter line) {
  // The world is held as a plain pointer, so it must outlive the handlers kept by the banner.
  return [target = zep::Ref<banergoster>(&self), world = &self.world(), what, handler, line](
             zep::BannerView& sender, const zep::AdEventArgs& args) {
    banergoster* live = target.tryGet();
    if (!live) {
      line(world->log(), args);
      return;
    }
    // The inner lambda borrows sender and args by reference, so it must run before this handler
    // returns.
    live->world().lifecycle().invoke(*live, what,
                                     [&](zep::Component&) { (live->*handler)(sender, args); });
  };
}
}  // namespace

void banergoster::start() {
  // Must come first, since it assigns the pointer that show() goes through. Showing does not wait
  // for the loaded event.
  RequestBanner();
  bannerView->show();
}

void banergoster::RequestBanner() {
  bannerView = world().system<zep::Ads>().network().createBanner(
      zep::bannerAdUnitSetting(), zep::AdSize::SmartBanner, zep::AdPosition::Bottom);
  bannerView->onAdLoaded.add(
      forward(*this, "HandleAdLoaded", &banergoster::HandleAdLoaded, loadedLine));
  bannerView->onAdFailedToLoad.add(
      forward(*this, "HandleAdFailedToLoad", &banergoster::HandleAdFailedToLoad, failedLine));
  bannerView->onAdOpening.add(
      forward(*this, "HandleAdOpened", &banergoster::HandleAdOpened, openedLine));
  bannerView->onAdClosed.add(
      forward(*this, "HandleAdClosed", &banergoster::HandleAdClosed, closedLine));
  bannerView->onAdLeavingApplication.add(
      forward(*this, "HandleAdLeftApplication", &banergoster::HandleAdLeftApplication, leftLine));
  // Loading comes last so that an event raised during the call already finds its handler.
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

void banergoster::HandleAdLoaded(zep::BannerView&, const zep::AdEventArgs& args) {
  loadedLine(world().log(), args);
}

void banergoster::HandleAdFailedToLoad(zep::BannerView&, const zep::AdEventArgs& args) {
  failedLine(world().log(), args);
}

void banergoster::HandleAdOpened(zep::BannerView&, const zep::AdEventArgs& args) {
  openedLine(world().log(), args);
}

void banergoster::HandleAdClosed(zep::BannerView&, const zep::AdEventArgs& args) {
  closedLine(world().log(), args);
}

// Like the other handlers, ignores the sender.
void banergoster::HandleAdLeftApplication(zep::BannerView&, const zep::AdEventArgs& args) {
  leftLine(world().log(), args);
}

}  // namespace game::ads
