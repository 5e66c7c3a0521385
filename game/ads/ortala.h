// ortala ("ortala": centre): the promotion screen, shown only when the device is online.
// When it starts it probes the connectivity address (a setting); offline it loads
// "anasayfaa" at once, online it hides the loading notice, switches the picture, download
// and close elements on and shows the title. The probe runs on the web worker with a short
// bound and is awaited by a delayed routine, so frames go on meanwhile, yet nothing of the
// screen appears before the probe has answered. Every frame it centres the picture and sets
// the download and close elements side by side about the vertical centre line.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/net/web_client.h"
#include "engine/ui/ui_text.h"

namespace game::ads {

class ortala : public zep::Behaviour {
  ZEP_COMPONENT(ortala)
 public:
  static constexpr const char* kOfflineScene = "anasayfaa";
  static constexpr long kProbeTimeoutMs = 3000;

  zep::Ref<zep::SceneObject> resim;  // "resim": picture; holds the promotion picture
  zep::Ref<zep::SceneObject> indir;  // "indir": download; the download element
  zep::Ref<zep::SceneObject> kapat;  // "kapat": close; the close element
  zep::Ref<zep::UiText> baslik;      // "başlık": the title
  zep::Ref<zep::UiText> loading;     // the loading notice

  // Starts the probe: the device is online once the returned request ends without error.
  std::shared_ptr<zep::WebRequest> CheckForInternetConnection();

  void start() override;
  void update() override;

 private:
  zep::Routine waitForConnection();
};

}  // namespace game::ads
