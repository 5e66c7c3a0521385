// The App's advertising service: the network the game talks to (the house network unless
// a build plugs in another), polled once per frame at the end of the frame, and the overlay
// through which a network that draws with the GUI stays on screen across scene changes.
// Reached through App::system<Ads>().
#pragma once

#include <memory>

#include "engine/ads/ad_network.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/system.h"

namespace zep {

class World;
class HouseAdNetwork;
class SceneObject;

class Ads : public System {
 public:
  static constexpr const char* kOverlayName = "AdOverlay";

  explicit Ads(World& app);
  ~Ads() override;

  AdNetwork& network() { return *network_; }
  // A build's own network in place of the house one; plug it in before any advert is made.
  void setNetwork(std::unique_ptr<AdNetwork> network);
  // The house network while it is the one in use (tests set its latency and failures).
  HouseAdNetwork* houseNetwork() { return house_; }

  // Polls the network, then keeps an overlay object in the current scene while the network
  // has something to draw through the GUI (and only then).
  void endFrame() override;

 private:
  World* app_;
  std::unique_ptr<AdNetwork> network_;
  HouseAdNetwork* house_ = nullptr;
  Ref<SceneObject> overlay_;
};

// Draws the network's adverts through the GUI; made and removed by Ads, never by a scene.
class AdOverlay : public Component {
  ZEP_COMPONENT(AdOverlay)
 public:
  void onGui(Gui& gui) override;
};

}  // namespace zep
