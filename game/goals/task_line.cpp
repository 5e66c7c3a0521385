#include "game/goals/task_line.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "game/goals/arabacarpma.h"
#include "game/goals/parking_manager.h"
#include "game/goals/yukbindir.h"
#include "game/goals/yukbindirtoplu.h"

namespace game::goals {

ZEP_REGISTER(TaskLine, "TaskLine") { f.field("levelManager", &TaskLine::levelManager); }

namespace {

template <class T>
bool inScene(const zep::App& app) {
  auto has = [](auto& self, const zep::SceneObject& o) -> bool {
    if (o.getComponent<T>()) return true;
    for (const auto& child : o.children())
      if (self(self, *child)) return true;
    return false;
  };
  for (const auto& root : app.roots())
    if (has(has, *root)) return true;
  return false;
}

}  // namespace

void TaskLine::start() {
  levelflow::LevelManager& level = *levelManager;
  if (level.romorkgereklimi) return;  // "Task: Attach the trailer" stands
  const zep::App& a = app();
  if (inScene<ParkingManager>(a)) return;
  const char* task = nullptr;
  if (inScene<yukbindir>(a) || inScene<yukbindirtoplu>(a))
    task = kCargoTask;
  else if (inScene<arabacarpma>(a) && a.findPath("WinPoint"))
    task = kGoalTask;
  if (task) level.GUITask->setText(task);
}

}  // namespace game::goals
