// AttachmentButtons: the panel buttons that work one front attachment (the loader bucket's
// tip, the front legs), shown while that attachment is fitted and hidden while it is not,
// so the panel offers only what the machine has. It sits on the attachment's object, which
// the panel's attachment choice shows and hides.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace game::excavator {

class AttachmentButtons : public zep::Behaviour {
  ZEP_COMPONENT(AttachmentButtons)
 public:
  std::vector<zep::Ref<zep::SceneObject>> buttons;

  void onEnable() override;
  void onDisable() override;

 private:
  void show(bool shown);
};

}  // namespace game::excavator
