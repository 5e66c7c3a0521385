// Runs the delayed routines of one App (see routine.h): resumes those whose wait is over
// after the frame's update, and those waiting for the end of the frame after the GUI.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/routine.h"

namespace zep {

class World;
class Component;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(&world) {}
  ~RoutineScheduler();

  RoutineId start(Component& owner, Routine routine);
  void stop(RoutineId id);
  void stopAll(const Component& owner);
  void stopEverything();
  size_t running() const { return entries_.size(); }
  size_t runningFor(const Component& owner) const;

  void resumeDue();         // step 4: seconds waited and next-frame waits
  void resumeEndOfFrame();  // step 8

  // Called from a routine's co_await (through its promise).
  void suspend(Routine::Handle h, WaitKind kind, float seconds);

 private:
  struct Entry {
    RoutineId id;
    Routine::Handle handle;
    Component* owner;
    WaitKind kind;
    double wakeAt;             // scaled time for Seconds
    std::int64_t frame;        // frame in which it suspended: it resumes in a later one
    std::uint64_t generation;  // pass counter at suspension: never resumed in that same pass
    bool waiting;
    bool running;
    bool cancelled;
  };
  void resume(size_t index);
  void runPass(bool endOfFrame);
  void sweep();

  World* world_;
  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  std::uint64_t generation_ = 0;
  int depth_ = 0;
  bool sweepNeeded_ = false;
};

}  // namespace zep
