/*
 * Chooses the level's task text from the goal components found in the scene. The checks run in a
 * fixed order and the first match decides; where none matches, the line is left as it was.
 */
#include "game/goals/task_line.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "game/goals/arabacarpma.h"
#include "game/goals/parking_manager.h"
#include "game/goals/soil_job.h"
#include "game/goals/yukbindir.h"
#include "game/goals/yukbindirtoplu.h"

namespace game::goals {

ZEP_REGISTER(TaskLine, "TaskLine") { f.field("levelManager", &TaskLine::levelManager); }

namespace {

// Searches depth first from each root and returns the first match, or nullptr. The lambda receives
// itself as an argument because it cannot name itself to recurse.
template <class T>
T* inScene(const zep::App& app) {
  auto find = [](auto& self, const zep::SceneObject& o) -> T* {
    if (T* c = o.getComponent<T>()) return c;
    for (const auto& child : o.children())
      if (T* c = self(self, *child)) return c;
    return nullptr;
  };
  for (const auto& root : app.roots())
    if (T* c = find(find, *root)) return c;
  return nullptr;
}

}  // namespace

void TaskLine::start() {
  levelflow::LevelManager& level = *levelManager;
  if (level.romorkgereklimi) return;  // "Task: Attach the trailer" stands
  const zep::App& a = zep::appOf(*this);
  if (inScene<ParkingManager>(a)) return;
  if (const SoilJob* job = inScene<SoilJob>(a)) {
    level.GUITask->setText(job->task);
    return;
  }
  // Stays null when, for example, arabacarpma is present without a "WinPoint" object.
  const char* task = nullptr;
  if (inScene<yukbindir>(a) || inScene<yukbindirtoplu>(a))
    task = kCargoTask;
  else if (inScene<arabacarpma>(a) && a.findPath("WinPoint"))
    task = kGoalTask;
  if (task) level.GUITask->setText(task);
}

}  // namespace game::goals
