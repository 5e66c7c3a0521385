// SoilJob: the task of an excavator scene, run by the scene's LevelManager so the clock,
// the results panel and its stars are the levels' own. Its object marks the delivery
// area: a box of `areaSize` around it; a loose piece (a shown child of `pile`) whose centre
// lies in that box, moving slower than 1 m/s, counts as delivered (the box is kept low, so a full
// tipper driven over it counts nothing until it tips). The clock waits while the tutorials cover
// the panel and starts once `controls` shows. Delivering `target` chunks wins: the stars go by the
// time left, and the scene's best stars and best time left are kept in the preferences under
// "<scene>star" and "<scene>best", as a level keeps its stars.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/ui_text.h"
#include "game/levelflow/level_manager.h"

namespace game::goals {

class SoilJob : public zep::Behaviour {
  ZEP_COMPONENT(SoilJob)
 public:
  zep::Ref<game::levelflow::LevelManager> levelManager;
  zep::Ref<zep::SceneObject> pile;      // the loose pieces are its shown children
  zep::Ref<zep::SceneObject> controls;  // the panel; the job runs while it shows
  zep::Ref<zep::UiText> counter;        // "<what>: delivered / target"
  glm::vec3 areaSize{6, 2, 6};          // full size of the delivery box, metres
  int target = 20;
  std::string what = "Delivered";  // the counter's label
  std::string task;                // the task line shown once the job starts

  int delivered = 0;     // chunks in the area now (state)
  bool running = false;  // the clock has been started (state)
  bool won = false;      // (state)

  // The stars a win with `timeLeft` seconds left earns under the level's thresholds.
  int starsFor(int timeLeft) const;

  void update() override;

 private:
  static constexpr float kRestSpeed = 1.0f;  // m/s
  int countInArea() const;
  void showCount();
  void finish();
  bool begun_ = false;
  std::string line_;
};

}  // namespace game::goals
