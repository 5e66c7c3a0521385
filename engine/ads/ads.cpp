/*
 * Owns the advert network and, at the end of each frame, passes its state on to the world: whether
 * the screen is covered, which areas are taken, and whether an overlay object must exist to draw
 * it.
 */
#include "engine/ads/ads.h"

#include <array>

#include "engine/ads/house_ad_network.h"
#include "engine/core/world.h"

namespace zep {

ZEP_REGISTER(AdOverlay, "AdOverlay") {}

Ads::Ads(World& app) : app_(&app) {
  auto house = std::make_unique<HouseAdNetwork>(app, app.contentDir());
  house_ = house.get();
  network_ = std::move(house);
}

Ads::~Ads() = default;

void Ads::setNetwork(std::unique_ptr<AdNetwork> network) {
  if (!network) return;
  network_ = std::move(network);
  // Null for any other kind of network, so houseNetwork() never points at the one just replaced.
  house_ = dynamic_cast<HouseAdNetwork*>(network_.get());
}

void Ads::endFrame() {
  // Polled first, so that the questions below see the loads and events of this frame.
  network_->poll();
  app_->setScreenCovered(network_->coversScreen());
  std::array<Rect, World::kMaxCoveredAreas> areas;
  const size_t n =
      network_->coveredAreas(app_->input().screenWidth(), app_->input().screenHeight(), areas);
  app_->setCoveredAreas({areas.data(), n});
  const bool wanted = network_->wantsGui();
  SceneObject* overlay = overlay_.tryGet();
  if (overlay && overlay->destroyed()) overlay = nullptr;
  if (wanted && !overlay) {
    SceneObject& o = app_->createObject(kOverlayName);
    o.addComponent<AdOverlay>();
    overlay_ = &o;
  } else if (!wanted && overlay) {
    app_->destroy(*overlay);
    overlay_.reset();
  }
}

void AdOverlay::onGui(Gui& gui) { world().system<Ads>().network().drawGui(gui); }

}  // namespace zep
