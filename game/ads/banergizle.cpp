#include "game/ads/banergizle.h"

namespace game::ads {

ZEP_REGISTER(banergizle, "banergizle") { f.field("reklam", &banergizle::reklam); }

void banergizle::start() {
  const auto& banner = reklam->bannerView;
  if (!banner) throw zep::MissingReference();  // its banergoster has not made one yet
  banner->hide();
}

}  // namespace game::ads
