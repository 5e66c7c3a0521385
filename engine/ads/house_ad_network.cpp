/*
 * Carries an advert from a load call to the screen. The call goes through the advert's weak link
 * to requestLoad, which hands a job to the worker and records a pending entry; poll pairs entries
 * that are due with finished results, marks the adverts loaded and raises the queued banner
 * events. Showing and closing change flags that top, wantsGui, coveredAreas and drawGui read. The
 * advert lists shrink in poll, so a press handled inside drawGui never removes an advert that is
 * being drawn.
 */
#include "engine/ads/house_ad_network.h"

#include <algorithm>
#include <exception>

#include "engine/core/world.h"
#include "engine/ui/gui.h"

namespace zep {

namespace {
// GUI depths: lower is nearer the viewer and takes the press first. Adverts stand above
// every game control; the close button above the interstitial it closes.
constexpr int kBannerDepth = -1000;
constexpr int kInterstitialDepth = -1001;
constexpr int kCloseDepth = -1002;
}  // namespace

// The adverts keep a weak link to their network, so one the game still holds after the
// network (or its App) has gone does nothing instead of reaching into freed memory.
struct HouseAdNetwork::Link {
  HouseAdNetwork* network;
};

// Must be owned by a shared_ptr, as createInterstitial arranges: loadAd and show pass
// shared_from_this() on, which throws for an object without such an owner.
class HouseAdNetwork::Interstitial : public InterstitialAd,
                                     public std::enable_shared_from_this<Interstitial> {
 public:
  Interstitial(std::string unit, std::weak_ptr<Link> link)
      : unit_(std::move(unit)), link_(std::move(link)) {}

  const std::string& adUnitId() const override { return unit_; }
  void loadAd(const AdRequest& request) override {
    if (auto link = link_.lock()) link->network->requestLoad(shared_from_this(), request);
  }
  bool isLoaded() const override { return loaded; }
  void show() override {
    if (auto link = link_.lock()) link->network->show(shared_from_this());
  }
  bool isShowing() const override { return showing; }

  // The job whose result this advert accepts; 0 means no load is awaited, which is unambiguous
  // because job ids start at 1.
  std::uint64_t pendingJob = 0;
  bool loaded = false;
  bool showing = false;
  Texture picture;

 private:
  std::string unit_;
  std::weak_ptr<Link> link_;
};

class HouseAdNetwork::Banner : public BannerView, public std::enable_shared_from_this<Banner> {
 public:
  Banner(std::string unit, AdSize size, AdPosition position, std::weak_ptr<Link> link)
      : unit_(std::move(unit)), size_(size), position_(position), link_(std::move(link)) {}

  const std::string& adUnitId() const override { return unit_; }
  AdSize size() const override { return size_; }
  AdPosition position() const override { return position_; }
  void loadAd(const AdRequest& request) override {
    if (auto link = link_.lock()) link->network->requestLoad(shared_from_this(), request);
  }
  // Independent of loading: a banner shown before its picture arrives appears once the load is
  // delivered, and one hidden during a load stays hidden.
  void show() override { visible = true; }
  void hide() override { visible = false; }
  bool isVisible() const override { return visible; }
  bool isLoaded() const override { return loaded; }

  std::uint64_t pendingJob = 0;
  bool loaded = false;
  bool visible = false;
  Texture picture;

 private:
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  std::weak_ptr<Link> link_;
};

HouseAdNetwork::HouseAdNetwork(World& app, const std::string& contentDir,
                               HouseAdWorker::Maker maker)
    : app_(&app),
      worker_(contentDir + "/ads", std::move(maker)),
      link_(std::make_shared<Link>(Link{this})) {}

HouseAdNetwork::~HouseAdNetwork() { link_->network = nullptr; }

std::shared_ptr<InterstitialAd> HouseAdNetwork::createInterstitial(std::string_view adUnitId) {
  return std::make_shared<Interstitial>(std::string(adUnitId), link_);
}

std::shared_ptr<BannerView> HouseAdNetwork::createBanner(std::string_view adUnitId, AdSize size,
                                                         AdPosition position) {
  auto banner = std::make_shared<Banner>(std::string(adUnitId), size, position, link_);
  // The network's own strong reference keeps a visible banner on screen after the game drops its
  // handle; poll releases it once it is hidden. Interstitials get theirs only when shown.
  banners_.push_back(banner);
  return banner;
}

// ---------------------------------------------------------------------------------------
// Loading

std::uint64_t HouseAdNetwork::submit(HouseAdKind kind, const AdRequest& request) {
  HouseAdWorker::Job job;
  job.id = nextJob_++;
  job.kind = kind;
  // Each kind counts its own turns, and a load that will be made to fail still uses one up.
  job.turn = turns_[static_cast<size_t>(kind)]++;
  if (const std::string* bg = request.extra("color_bg")) job.background = parseHexColor(*bg);
  worker_.submit(job);
  Pending& p = pending_.emplace_back();
  p.id = job.id;
  // A negative latency counts as zero. With 0.5 s, a load requested at 10.0 is due in the first
  // poll at or after 10.5.
  p.dueAt = app_->time().unscaledTime() + std::max(0.0f, settings_.latencySeconds);
  // The failure settings are copied now, so changing them later leaves loads already in flight as
  // they were.
  p.fail = settings_.failLoads;
  p.failMessage = settings_.failMessage;
  return job.id;
}

void HouseAdNetwork::requestLoad(const std::shared_ptr<Interstitial>& ad,
                                 const AdRequest& request) {
  const std::uint64_t id = submit(HouseAdKind::Interstitial, request);
  // submit has just appended this load's entry, so back() is the right one; nothing may add to
  // pending_ in between. The entry holds the advert weakly, so a load does not keep alive an
  // advert the game has dropped.
  pending_.back().interstitial = ad;
  ad->pendingJob = id;
  // The advert counts as unloaded until the new result arrives, so show does nothing meanwhile.
  ad->loaded = false;
}

void HouseAdNetwork::requestLoad(const std::shared_ptr<Banner>& banner, const AdRequest& request) {
  const std::uint64_t id = submit(HouseAdKind::Banner, request);
  pending_.back().banner = banner;
  banner->pendingJob = id;
  banner->loaded = false;
}

// The worker decoded the picture: the main thread only hands it over.
Texture HouseAdNetwork::resolve(const HouseCreative& made) {
  return Texture(made.name, made.picture);
}

// Applies a finished result to whichever advert the entry names. If that advert is gone, neither
// lock succeeds and the result is dropped. A failed interstitial load is only logged, while a
// banner reports both outcomes through its events.
void HouseAdNetwork::deliver(Pending& load, HouseCreative made) {
  const bool failed = load.fail || !made.picture;
  // A requested failure uses the message saved at the load call; a missing picture uses the
  // current setting.
  const std::string& why = load.fail ? load.failMessage : settings_.failMessage;
  if (auto ad = load.interstitial.lock()) {
    if (ad->pendingJob != load.id) return;  // a later load replaced this one
    ad->pendingJob = 0;
    if (failed) {
      app_->log().write("Ads: interstitial '" + ad->adUnitId() + "' failed to load: " + why);
      return;
    }
    ad->picture = resolve(made);
    ad->loaded = true;
  } else if (auto banner = load.banner.lock()) {
    // Loading twice before the first result arrives, say as jobs 4 and 5, leaves pendingJob at 5,
    // so the result of job 4 is discarded here.
    if (banner->pendingJob != load.id) return;
    banner->pendingJob = 0;
    if (failed) {
      queue(banner, &BannerView::onAdFailedToLoad, why);
      return;
    }
    banner->picture = resolve(made);
    banner->loaded = true;
    queue(banner, &BannerView::onAdLoaded);
  }
}

void HouseAdNetwork::queue(const std::shared_ptr<Banner>& banner, AdEvent BannerView::*event,
                           std::string message) {
  // Handlers are not called from here, so code that queues while walking a list cannot have that
  // list changed under it by the game.
  QueuedEvent& e = events_.emplace_back();
  e.banner = banner;
  e.event = event;
  e.args.message = std::move(message);
}

void HouseAdNetwork::poll() {
  const double now = app_->time().unscaledTime();
  for (size_t i = 0; i < pending_.size();) {
    if (pending_[i].dueAt > now) {
      ++i;
      continue;
    }
    // Waiting makes the arrival frame depend on the clock alone; otherwise an unfinished job
    // yields nothing and its entry stays for a later poll.
    std::optional<HouseCreative> made = settings_.waitForDueLoads
                                            ? std::optional(worker_.take(pending_[i].id))
                                            : worker_.tryTake(pending_[i].id);
    if (!made) {  // still being made: a later poll takes it
      ++i;
      continue;
    }
    Pending load = std::move(pending_[i]);
    // The next entry slides into index i, which is why i is not advanced on this path.
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    deliver(load, std::move(*made));
  }

  // Handlers may load, show or create adverts, which queues more events: those wait for
  // the next poll.
  raising_.swap(events_);
  // Events queued by the deliveries above are raised in this same poll. An exception derived from
  // std::exception is logged and the remaining events still go out.
  for (QueuedEvent& e : raising_) {
    auto banner = e.banner.lock();
    if (!banner) continue;
    try {
      (banner.get()->*e.event).raise(*banner, e.args);
    } catch (const std::exception& ex) {
      app_->log().write(std::string("Ads: a banner event handler failed: ") + ex.what());
    }
  }
  raising_.clear();

  // A hidden banner nobody else holds can never be shown again.
  std::erase_if(banners_,
                [](const std::shared_ptr<Banner>& b) { return !b->visible && b.use_count() == 1; });
  // Closed interstitials leave the list here rather than on closing, so the raw pointer drawGui
  // gets from top() stays valid while it handles the close button.
  std::erase_if(showing_, [](const std::shared_ptr<Interstitial>& ad) { return !ad->showing; });
}

// ---------------------------------------------------------------------------------------
// On screen

void HouseAdNetwork::show(const std::shared_ptr<Interstitial>& ad) {
  // An advert that has not loaded or is already up is ignored, so one on screen is not listed
  // twice.
  if (!ad->loaded || ad->showing) return;
  ad->loaded = false;  // an advert is shown once
  ad->showing = true;
  showing_.push_back(ad);
}

// Searches from the most recently shown backwards, skipping adverts closed since the last poll.
// Closing the top one therefore uncovers the one shown before it.
HouseAdNetwork::Interstitial* HouseAdNetwork::top() const {
  for (auto it = showing_.rbegin(); it != showing_.rend(); ++it)
    if ((*it)->showing) return it->get();
  return nullptr;
}

InterstitialAd* HouseAdNetwork::showingInterstitial() const { return top(); }

bool HouseAdNetwork::closeInterstitial() {
  Interstitial* ad = top();
  if (!ad) return false;
  ad->showing = false;
  return true;
}

Texture HouseAdNetwork::pictureOf(const InterstitialAd& ad) const {
  // An advert made by another network fails the cast and gets an empty texture.
  auto* own = dynamic_cast<const Interstitial*>(&ad);
  return own ? own->picture : Texture();
}

Texture HouseAdNetwork::pictureOf(const BannerView& banner) const {
  auto* own = dynamic_cast<const Banner*>(&banner);
  return own ? own->picture : Texture();
}

bool HouseAdNetwork::wantsGui() const {
  if (top()) return true;
  for (const auto& b : banners_)
    if (b->visible && b->loaded) return true;
  return false;
}

Rect HouseAdNetwork::closeButtonRect(int screenWidth, int screenHeight) {
  // The shorter side sets the size, so the button suits either orientation. On 1280x720 it is 90
  // pixels square with a 22.5 margin, placed at x = 1167.5, y = 22.5.
  const float side = static_cast<float>(std::min(screenWidth, screenHeight)) / 8.0f;
  const float margin = side / 4.0f;
  return {static_cast<float>(screenWidth) - side - margin, margin, side, side};
}

Rect HouseAdNetwork::bannerRect(AdSize size, AdPosition position, int screenWidth,
                                int screenHeight) {
  float width = 320, height = 50;
  if (size == AdSize::SmartBanner) {
    width = static_cast<float>(screenWidth);
    // A smart banner spans the width and steps its height with the screen's: 1280x720 gives
    // 1280x50, at y = 670 when at the bottom. Other sizes are 320x50 centred, so x = 480 on that
    // screen.
    height = screenHeight <= 400 ? 32.0f : screenHeight <= 720 ? 50.0f : 90.0f;
  }
  const float x = (static_cast<float>(screenWidth) - width) / 2.0f;
  const float y = position == AdPosition::Top ? 0.0f : static_cast<float>(screenHeight) - height;
  return {x, y, width, height};
}

// Called in the middle of drawGui, so the events are only queued; the game hears opening, leaving
// and closed in that order at the next poll, after the link has been requested.
void HouseAdNetwork::clicked(const std::shared_ptr<Banner>& banner) {
  queue(banner, &BannerView::onAdOpening);
  app_->device().openUrl(settings_.clickUrl);
  queue(banner, &BannerView::onAdLeavingApplication);
  queue(banner, &BannerView::onAdClosed);
}

// Uses the same visibility test and rectangle as drawGui, so the touch areas match what is drawn.
// Banners beyond the capacity of out are left out.
size_t HouseAdNetwork::coveredAreas(int W, int H, std::span<Rect> out) const {
  size_t n = 0;
  for (const std::shared_ptr<Banner>& b : banners_)
    if (b->visible && b->loaded && n < out.size())
      out[n++] = bannerRect(b->size(), b->position(), W, H);
  return n;
}

void HouseAdNetwork::drawGui(Gui& gui) {
  const int w = gui.screenWidth(), h = gui.screenHeight();
  const int savedDepth = gui.depth();
  const bool clickable = !settings_.clickUrl.empty();

  gui.setDepth(kBannerDepth);
  for (size_t i = 0; i < banners_.size(); ++i) {
    const std::shared_ptr<Banner>& b = banners_[i];
    if (!b->visible || !b->loaded) continue;
    const Rect r = bannerRect(b->size(), b->position(), w, h);
    // Without a link the banner is a plain texture rather than a button.
    if (!clickable) {
      gui.drawTexture(r, b->picture);
    } else if (gui.button(r, b->picture)) {
      clicked(b);
    }
  }

  if (Interstitial* ad = top()) {
    // Drawn as a button so that it takes every press meant for the game's GUI below.
    gui.setDepth(kInterstitialDepth);
    // The button call stands first in the condition so that it runs even when adverts are not
    // clickable; with the operands swapped, && would skip it and the advert would neither be drawn
    // nor take presses.
    if (gui.button(Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, ad->picture) &&
        clickable)
      app_->device().openUrl(settings_.clickUrl);
    gui.setDepth(kCloseDepth);
    // The game's look for buttons, with a size for this button alone (the skin's size is
    // whatever the screen under the advert set).
    const Rect close = closeButtonRect(w, h);
    closeStyle_ = gui.skin().button;
    // Half the button's height: 45 for the 90-pixel button of a 1280x720 screen.
    closeStyle_.fontSize = static_cast<int>(close.height * 0.5f);
    if (gui.button(close, "X", closeStyle_)) ad->showing = false;
  }
  // The depth belongs to the shared Gui, so it is put back for whatever draws next.
  gui.setDepth(savedDepth);
}

}  // namespace zep
