// debe: the promotion overlay fed by the promotion server. When a menu scene starts it asks
// the server which app to promote (one line "marketlink,url,direklink,direk"), downloads
// that app's picture and shows it over the menu (whose elements, `elemanlar`, are hidden
// meanwhile) with a close button; touching the picture opens `marketlink`. With direk
// "evet" it opens the app's web store page at once instead, once per app id on a device.
// Once dismissed (`goster` 2) it stays away for the rest of the application's run.
// Requests go through the App's Web service and are awaited by a delayed routine, so the
// menu keeps running while the server answers. A picture that fails to download keeps the
// element's current picture (the log says why); the close button is drawn all the same.
// A touch on the close button closes the overlay only: the picture under that corner does
// not also open the promoted app.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/texture.h"
#include "engine/math/random.h"
#include "engine/ui/ui_image.h"

namespace game::ads {

class debe : public zep::Behaviour {
  ZEP_COMPONENT(debe)
 public:
  // The feed's path on the promotion server.
  static constexpr std::string_view kFeedPath = "/reklamlar/tessmoor/ekvator.php";
  static constexpr std::string_view kStorePath = "/store/apps/details?id=";

  zep::Ref<zep::SceneObject> elemanlar;  // "elemanlar": elements, the menu's own
  std::string url;                       // the promotion picture's address
  std::string direklink;                 // "direk link": the promoted app's id
  std::string direk = "hayir";           // "direk": direct; "evet" (yes) opens the store
  std::string marketlink;                // opened when the picture is touched
  int ciz = 0;                           // "çiz": draw; 1 = lay the picture out next frame
  int cizbutton = 0;                     // 1 = the close button may be drawn
  zep::Texture btnTexture;               // the close button's picture

  // "göster": show. 1 until the promotion is dismissed in this run of the application.
  static int goster;

  // The address with "?p=" and two random numbers of 1000000..7999999 appended.
  static std::string URLAntiCacheRandomizer(std::string_view address, zep::Random& random);

  void start() override;
  void update() override;
  void onGui(zep::Gui& gui) override;

 private:
  zep::Routine feed();
  // Hides the overlay, brings the menu back and ends the promotion for this run.
  void dismiss();
  zep::UiImage& picture();
  // The close button's rectangle in GUI pixels (top-left origin) on a W x H screen.
  zep::Rect closeButton(float W, float H);
  zep::Ref<zep::UiImage> picture_;
};

// The web store's app page address for an app id; characters outside letters, digits,
// '.', '_' and '-' are percent-encoded so a feed cannot add to the page's query.
std::string storePageUrl(std::string_view storeHost, std::string_view appId);

}  // namespace game::ads
