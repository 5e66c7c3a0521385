// TaskLine: makes the level's task line say what the level asks. The level run controller
// writes one of its two tasks when the run starts, "Task: Attach the trailer" or "Task: Park
// in the parking zone"; the second is what every level without a trailer to attach is
// given, also those won at a goal or by delivering loads. Right after it (this component
// starts after the controller on the same object) the line of such a level is written over
// with its own task: kGoalTask where the truck must reach the goal ("WinPoint"), kCargoTask
// where loads go to a loading zone, and an excavator job's own task (it writes that line
// again when the job starts, after its tutorials). Parking and trailer levels keep the
// controller's text.
#pragma once

#include "engine/core/component.h"
#include "game/levelflow/level_manager.h"

namespace game::goals {

class TaskLine : public zep::Behaviour {
  ZEP_COMPONENT(TaskLine)
 public:
  static constexpr const char* kGoalTask = "Task: Drive to the goal";
  static constexpr const char* kCargoTask = "Task: Deliver the loads";

  zep::Ref<levelflow::LevelManager> levelManager;

  void start() override;
};

}  // namespace game::goals
