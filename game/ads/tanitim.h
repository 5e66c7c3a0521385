// tanitim ("tanıtım": promotion): a fixed overlay promoting one built-in app, without a
// feed. When it starts it hides the menu's elements and lays out the picture (centred, five
// sixths of the screen high) and its touch area (the picture less its right part, where the
// close button sits). On a phone, touching the area opens the app's store page, while the
// preference "grgr42" reads 1; the close button hides the overlay. Every scene load shows
// it again.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/texture.h"
#include "engine/ui/ui_image.h"

namespace game::ads {

class tanitim : public zep::Behaviour {
  ZEP_COMPONENT(tanitim)
 public:
  static constexpr const char* kStoreLink = "market://details?id=com.pelvarix.haskelfree";

  zep::Texture btnTexture;                // the close button's picture
  zep::Ref<zep::UiImage> tanitimTexture;  // the promotion picture
  zep::Ref<zep::UiImage> dokunTexture;    // "dokun": touch; the touch area
  zep::Ref<zep::SceneObject> elemanlar;   // the menu's elements, hidden meanwhile
  int goster = 1;                         // 1 = showing, 2 = dismissed

  void start() override;
  void update() override;
  void onGui(zep::Gui& gui) override;

 private:
  void dismiss();
  // The close button's rectangle in GUI pixels (top-left origin) on a W x H screen.
  zep::Rect closeButton(float W, float H);
};

}  // namespace game::ads
