// LevelManager: the level run controller of a level scene. Shows the task, counts the time
// left down once a second on game time, and ends the run with Win (stars by time left,
// star and unlock records, results panel) or GameOver(reason). Goal and hazard components
// end the run through these operations; some read gameEnded first.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace game::levelflow {

class LevelManager : public zep::Behaviour {
  ZEP_COMPONENT(LevelManager)
 public:
  zep::Ref<zep::SceneObject> canvas;           // hidden when the run ends
  int time = 30;                               // seconds left
  int timeFor3Stars = 0;                       // least time left for three stars
  int timeFor2Stars = 0;                       // least time left for two stars
  bool romorkgereklimi = false;                // "römork gerekli mi": trailer required?
  zep::Ref<zep::SceneObject> GUIGameControls;  // shown at every tick, hidden at the end
  zep::Ref<zep::SceneObject> GUIResults;       // the results panel
  zep::Ref<zep::SceneObject> tcamera;          // camera-switch button
  zep::Ref<zep::SceneObject> tpause;           // pause button
  zep::Ref<zep::SceneObject> GUIButtonNextLevel;
  zep::Ref<zep::UiText> TimerLabel;
  zep::Ref<zep::UiText> GUITask;
  zep::Ref<zep::UiImage> starsResult;
  zep::Ref<zep::UiText> resultLabel;

  // One copy for the app run.
  static bool gameEnded;            // true once the current run is won or lost
  static bool requireTrailerToWin;  // copy of romorkgereklimi of the run that started last
  static int nextLevel;             // the level after the one won last

  virtual void Win();
  virtual void GameOver(std::string reason);
  virtual void Clock();
  virtual void StartClock();
  virtual void StopClock();
  virtual std::string LevelId(std::string_view name);

  void awake() override;
  void start() override;

 private:
  bool saidNoLevelNumber_ = false;  // a goal held every step must not fill the log
};

}  // namespace game::levelflow
