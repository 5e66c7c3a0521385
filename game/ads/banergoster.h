// banergoster ("banner göster": show the banner): when it starts, creates a full-width
// banner at the bottom of the screen, wires its five events to diagnostic log lines, loads
// it and shows it. Each start makes a new banner; the old one stays with the network.
#pragma once

#include <memory>

#include "engine/ads/ad_network.h"
#include "engine/ads/ad_request.h"
#include "engine/core/component.h"

namespace game::ads {

class banergoster : public zep::Behaviour {
  ZEP_COMPONENT(banergoster)
 public:
  std::shared_ptr<zep::BannerView> bannerView;  // the banner made when this started

  void RequestBanner();
  zep::AdRequest createAdRequest();

  void HandleAdLoaded(zep::BannerView& sender, const zep::AdEventArgs& args);
  void HandleAdFailedToLoad(zep::BannerView& sender, const zep::AdEventArgs& args);
  void HandleAdOpened(zep::BannerView& sender, const zep::AdEventArgs& args);
  void HandleAdClosed(zep::BannerView& sender, const zep::AdEventArgs& args);
  void HandleAdLeftApplication(zep::BannerView& sender, const zep::AdEventArgs& args);

  void start() override;
};

}  // namespace game::ads
