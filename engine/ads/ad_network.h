// The advertising network client as the game sees it: interstitial adverts (create for an
// ad unit, load with a request, ask whether loaded, show) and banner views (create with a
// size and a position, load, show, hide, five events). A phone build plugs in the real
// network behind these interfaces; the house network (house_ad_network.h) serves our own
// adverts everywhere else.
//
// Threading: every call here is made on the main thread. Loads go on in the background;
// their results reach the game only through isLoaded() and through banner events, which
// the network raises from poll(), once per frame, on the main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_request.h"
#include "engine/math/rect.h"

namespace zep {

class Gui;
class BannerView;

struct AdEventArgs {
  std::string message;  // the network's message for a failed load; empty for other events
};

using BannerHandler = std::function<void(BannerView& sender, const AdEventArgs& args)>;

// One banner event: its handlers in the order they were added.
class AdEvent {
 public:
  void add(BannerHandler handler) { handlers_.push_back(std::move(handler)); }
  size_t handlerCount() const { return handlers_.size(); }
  // Calls the handlers registered before the call (one added by a handler waits for the
  // next event).
  void raise(BannerView& sender, const AdEventArgs& args) const {
    const size_t n = handlers_.size();
    for (size_t i = 0; i < n; ++i) handlers_[i](sender, args);
  }

 private:
  std::vector<BannerHandler> handlers_;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual const std::string& adUnitId() const = 0;
  // Returns at once; the advert loads in the background. Loading again drops an advert
  // that loaded and was not shown.
  virtual void loadAd(const AdRequest& request) = 0;
  // True once an advert is ready to show; false again after it has been shown.
  virtual bool isLoaded() const = 0;
  // Covers the screen until the player closes it. Does nothing when nothing has loaded.
  virtual void show() = 0;
  virtual bool isShowing() const = 0;
};

// SmartBanner: the full screen width, its height chosen by the screen's height.
enum class AdSize { SmartBanner, Banner };
enum class AdPosition { Top, Bottom };

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual const std::string& adUnitId() const = 0;
  virtual AdSize size() const = 0;
  virtual AdPosition position() const = 0;
  virtual void loadAd(const AdRequest& request) = 0;
  // Visibility is kept by the network and survives scene changes; a shown banner appears
  // once it has loaded.
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool isVisible() const = 0;
  virtual bool isLoaded() const = 0;

  AdEvent onAdLoaded;
  AdEvent onAdFailedToLoad;        // args.message says why
  AdEvent onAdOpening;             // the player touched the banner
  AdEvent onAdClosed;              // the opened advert was closed
  AdEvent onAdLeavingApplication;  // the advert sent the player to another application
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(std::string_view adUnitId) = 0;
  // The network keeps every banner it made (shown or hidden) until it is gone for good.
  virtual std::shared_ptr<BannerView> createBanner(std::string_view adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  // Main thread, once per frame: hands finished loads to their adverts and raises the
  // banner events queued since the last call.
  virtual void poll() = 0;
  // True while a full-screen advert is up; the game's own input is then withheld (a native
  // network's advert takes the touches by itself and may leave this false).
  virtual bool coversScreen() const { return false; }
  // Writes into `out` the parts of a W x H screen its views lie over (GUI pixels), at most
  // out.size(), and returns how many; touches that begin there are the views', not the
  // game's. A native network whose views take touches by themselves returns 0.
  virtual size_t coveredAreas(int /*W*/, int /*H*/, std::span<Rect> /*out*/) const { return 0; }
  // A network that draws through the game's immediate-mode GUI says so while it has
  // something on screen, and draws it here; a native network draws by itself.
  virtual bool wantsGui() const { return false; }
  virtual void drawGui(Gui&) {}
};

}  // namespace zep
