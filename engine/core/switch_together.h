// SwitchTogether: objects that are switched on and off along with this component's own
// object. When this object is activated (or the component enabled) each follower is
// activated; when it is deactivated (or the component disabled) each follower is
// deactivated. It is for things that belong to a layer of the screen but must live
// elsewhere in the hierarchy, such as gauges that read the vehicle they sit on while they
// show and hide with the vehicle's on-screen controls. Followers that are gone are skipped.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace zep {

class SceneObject;

class SwitchTogether : public Component {
  ZEP_COMPONENT(SwitchTogether)
 public:
  std::vector<Ref<SceneObject>> followers;

  void onEnable() override;
  void onDisable() override;

 private:
  void setFollowers(bool active);
};

}  // namespace zep
