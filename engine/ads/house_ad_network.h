// The house advertising network: serves our own adverts (content/ads/, or generated
// pictures) through the AdNetwork interfaces, for desktop builds, the headless runner and
// tests. Loads are prepared on a worker thread (the folder read and the picture decoded
// there) and become ready a latency after the load call, measured on the App's unscaled
// clock, so a run with a fixed frame time sees every advert arrive in the same frame each
// time. A real-time game turns waitForDueLoads off: then a load the worker has not finished
// by its time (a stalled disk) arrives in the first poll after it has, and polling never
// waits for the worker. Adverts are drawn through the immediate-mode
// GUI: an interstitial covers the screen until its close button is pressed — it takes
// every GUI press, and the game's own touches and keys are withheld meanwhile (App::
// setScreenCovered); a banner sits at the top or bottom edge and takes the touches that
// begin on it (App::setCoveredAreas).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/ads/house_ad_worker.h"
#include "engine/core/texture.h"
#include "engine/math/rect.h"
#include "engine/ui/gui.h"

namespace zep {

class World;

struct HouseAdSettings {
  float latencySeconds = 0.5f;  // from the load call until the advert is ready
  bool failLoads = false;       // every load fails with failMessage (tests, no-fill drills)
  std::string failMessage = "No fill";
  std::string clickUrl;  // where touching an advert leads; empty: adverts are not clickable
  // Whether a poll waits for the worker to finish a load that is due. Runs on a fixed frame
  // time (tests, the headless runner, replays) wait, so every advert arrives in the same
  // frame each time however fast the frames go; the window, played in real time, does not:
  // a stalled disk then delays the advert, never a frame.
  bool waitForDueLoads = true;
};

class HouseAdNetwork : public AdNetwork {
 public:
  // Adverts come from contentDir/ads; `maker` replaces how the worker makes them (tests).
  HouseAdNetwork(World& app, const std::string& contentDir, HouseAdWorker::Maker maker = {});
  ~HouseAdNetwork() override;
  HouseAdNetwork(const HouseAdNetwork&) = delete;
  HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

  // Read at each load call.
  HouseAdSettings& settings() { return settings_; }

  std::shared_ptr<InterstitialAd> createInterstitial(std::string_view adUnitId) override;
  std::shared_ptr<BannerView> createBanner(std::string_view adUnitId, AdSize size,
                                           AdPosition position) override;
  void poll() override;
  bool wantsGui() const override;
  bool coversScreen() const override { return top() != nullptr; }
  // The shown banners: a banner takes the touches that begin on it, as a phone's does.
  size_t coveredAreas(int W, int H, std::span<Rect> out) const override;
  void drawGui(Gui& gui) override;

  // Waits until the worker has prepared every load asked for so far. The adverts still
  // become ready at their time, in poll(); this only makes that poll not wait.
  void flush() { worker_.flush(); }
  size_t loadsInFlight() const { return pending_.size(); }

  // The interstitial on top of the screen, or nullptr.
  InterstitialAd* showingInterstitial() const;
  // The picture an advert shows (empty until it has loaded).
  Texture pictureOf(const InterstitialAd& ad) const;
  Texture pictureOf(const BannerView& banner) const;
  // Closes the interstitial on top, as its close button does; false when none is shown.
  bool closeInterstitial();
  // Banners the network still holds (a hidden one the game let go of is dropped).
  size_t bannerCount() const { return banners_.size(); }

  // Where things are drawn, in GUI pixels (top-left origin, y down).
  static Rect closeButtonRect(int screenWidth, int screenHeight);
  static Rect bannerRect(AdSize size, AdPosition position, int screenWidth, int screenHeight);

 private:
  class Interstitial;
  class Banner;
  struct Link;

  struct Pending {
    std::uint64_t id = 0;
    std::weak_ptr<Interstitial> interstitial;
    std::weak_ptr<Banner> banner;
    double dueAt = 0;
    bool fail = false;
    std::string failMessage;
  };
  struct QueuedEvent {
    std::weak_ptr<Banner> banner;
    AdEvent BannerView::*event = nullptr;
    AdEventArgs args;
  };

  void requestLoad(const std::shared_ptr<Interstitial>& ad, const AdRequest& request);
  void requestLoad(const std::shared_ptr<Banner>& banner, const AdRequest& request);
  std::uint64_t submit(HouseAdKind kind, const AdRequest& request);
  void deliver(Pending& load, HouseCreative made);
  Texture resolve(const HouseCreative& made);
  void queue(const std::shared_ptr<Banner>& banner, AdEvent BannerView::*event,
             std::string message = {});
  void clicked(const std::shared_ptr<Banner>& banner);
  void show(const std::shared_ptr<Interstitial>& ad);
  Interstitial* top() const;

  World* app_;
  HouseAdSettings settings_;
  GuiStyle closeStyle_;  // the game's button look with a size of its own
  HouseAdWorker worker_;
  std::shared_ptr<Link> link_;
  std::vector<Pending> pending_;
  std::vector<QueuedEvent> events_, raising_;
  // In the order they were shown. Held here: a shown advert stays on screen until it is
  // closed, even when the game lets go of it (a newer request replaces the game's handle).
  std::vector<std::shared_ptr<Interstitial>> showing_;
  std::vector<std::shared_ptr<Banner>> banners_;
  std::uint64_t nextJob_ = 1;
  std::array<std::uint64_t, 2> turns_{};  // adverts served so far, per kind
};

}  // namespace zep
