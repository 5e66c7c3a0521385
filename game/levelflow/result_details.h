// ResultDetails: the line of facts on the results panel: the level's number, the time the
// run took and the best time of a win of that level ("Level 2   Time: 41 s   Best: 38 s").
// It notes the clock when the level starts; when the run ends and the panel shows, it
// writes the line once, and a win faster than the best (or the first win) stores its time
// under "level<N>best" (whole seconds) in the preference store.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/ui_text.h"
#include "game/levelflow/level_manager.h"

namespace game::levelflow {

class ResultDetails : public zep::Behaviour {
  ZEP_COMPONENT(ResultDetails)
 public:
  zep::Ref<LevelManager> levelManager;
  zep::Ref<zep::UiText> label;   // on the results panel
  zep::Ref<zep::UiImage> stars;  // a win puts up its stars picture

  static std::string bestKey(int level) { return "level" + std::to_string(level) + "best"; }

  void start() override;
  void update() override;

 private:
  int startTime_ = 0;
  bool written_ = false;
};

}  // namespace game::levelflow
