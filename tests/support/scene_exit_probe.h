// A component that looks at the scene as it goes: made last, it is torn down first (roots
// go newest first), so `look` still sees every other object as the frame left it, right
// before the scene change that frame asked for destroys them.
#pragma once

#include <functional>

#include "engine/core/component.h"

namespace zep::test {

class SceneExitProbe : public Behaviour {
  ZEP_COMPONENT(SceneExitProbe)
 public:
  std::function<void()> look;
  void onDestroy() override {
    if (look) look();
  }
};

}  // namespace zep::test
