// ORTALA ("ortala": centre): keeps a title bar centred near the top edge. Every frame it
// writes the whole rectangle of its element: 310 × 50, x = (W div 2) − half the element's
// width before this write, y = H − 70. From the second frame on the bar is exactly centred
// and its top edge lies 20 pixels below the top of the screen (anchor at bottom-left).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_image.h"

namespace game::menus {

class ORTALA : public zep::Behaviour {
  ZEP_COMPONENT(ORTALA)
 public:
  zep::Ref<zep::UiImage> texture;  // the element to centre
  void update() override;
};

}  // namespace game::menus
