/*
 * Keeps an entry for each started routine and owns its coroutine handle until the sweep destroys
 * it. start runs a routine up to its first wait, where suspend notes in the entry what it waits
 * for, and a later runPass resumes it once that is due. Stopping a routine only marks its entry
 * cancelled. The sweep frees marked entries, and it holds back while a pass is under way or a
 * routine is running.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/world.h"

namespace zep {

void RoutineWait::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->suspend(h, kind, seconds);
}

// Destroying a frame hands its block back to the pool it came from, so that pool must still exist
// at this point.
RoutineScheduler::~RoutineScheduler() { stopEverything(); }

RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  // An empty Routine gives 0, which no started routine has because ids begin at 1.
  if (!h) return 0;
  const RoutineId id = nextId_++;
  h.promise().scheduler = this;
  h.promise().id = id;
  // The entry must exist before the first resume, since the routine's first co_await looks it up
  // by id in suspend.
  entries_.push_back(Entry{id, h, &owner, WaitKind::NextFrame, 0, 0, 0, false, false, false});
  resume(entries_.size() - 1);
  sweep();
  return id;
}

void RoutineScheduler::suspend(Routine::Handle h, WaitKind kind, float seconds) {
  const RoutineId id = h.promise().id;
  for (auto& e : entries_) {
    if (e.id != id) continue;
    e.kind = kind;
    e.wakeAt = world_->time().time() + seconds;
    e.frame = world_->time().frameCount();
    e.generation = generation_;
    e.waiting = true;
    return;
  }
}

void RoutineScheduler::resume(size_t index) {
  Entry* e = &entries_[index];
  if (e->cancelled) return;
  e->waiting = false;
  // While this flag is set sweep erases nothing, so index stays right across h.resume(), even if
  // the routine stops itself or others; a pointer would not, as a nested start can reallocate
  // entries_.
  e->running = true;
  Routine::Handle h = e->handle;
  h.resume();
  e = &entries_[index];  // the routine may have started others
  e->running = false;
  if (h.done() || e->cancelled) {
    if (h.done() && h.promise().error) {
      Component& owner = *e->owner;
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const MissingReference&) {
        world_->lifecycle().reportMissing(owner, "a routine");
      } catch (const std::exception& ex) {
        world_->lifecycle().reportError(owner, "a routine", ex.what());
      } catch (...) {
        world_->lifecycle().reportUnknown(owner, "a routine");
      }
    }
    e->cancelled = true;
    sweepNeeded_ = true;
  }
}

void RoutineScheduler::stop(RoutineId id) {
  for (auto& e : entries_)
    if (e.id == id) {
      e.cancelled = true;
      sweepNeeded_ = true;
    }
  sweep();
}

void RoutineScheduler::stopAll(const Component& owner) {
  bool any = false;
  for (auto& e : entries_)
    if (e.owner == &owner) {
      e.cancelled = true;
      any = true;
    }
  if (any) {
    sweepNeeded_ = true;
    sweep();
  }
}

void RoutineScheduler::stopEverything() {
  for (auto& e : entries_) e.cancelled = true;
  sweepNeeded_ = true;
  sweep();
}

size_t RoutineScheduler::runningFor(const Component& owner) const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (e.owner == &owner && !e.cancelled) ++n;
  return n;
}

void RoutineScheduler::runPass(bool endOfFrame) {
  ++generation_;
  const std::int64_t frame = world_->time().frameCount();
  const double now = world_->time().time();
  ++depth_;
  // Routines started during the pass land beyond n and are not visited; depth_ keeps sweep from
  // shifting the entries before it.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = entries_[i];
    if (e.cancelled || !e.waiting || e.generation >= generation_) continue;
    bool due = false;
    switch (e.kind) {
      case WaitKind::EndOfFrame: due = endOfFrame; break;
      case WaitKind::NextFrame: due = !endOfFrame && e.frame < frame; break;
      // Both conditions must hold: WaitSeconds{0.5f} begun at time 2.0 in frame 10 is due from
      // time 2.5, and a wait of 0 still holds until frame 11.
      case WaitKind::Seconds: due = !endOfFrame && e.frame < frame && now >= e.wakeAt; break;
    }
    if (due) resume(i);
  }
  --depth_;
  sweep();
}

void RoutineScheduler::resumeDue() { runPass(false); }
void RoutineScheduler::resumeEndOfFrame() { runPass(true); }

void RoutineScheduler::sweep() {
  if (!sweepNeeded_ || depth_ > 0) return;
  // A routine cannot be destroyed while it runs; those are swept after they suspend.
  bool anyRunning = false;
  for (auto& e : entries_) anyRunning |= e.running;
  if (anyRunning) return;
  for (auto& e : entries_)
    if (e.cancelled && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
      entries_.end());
  sweepNeeded_ = false;
}

}  // namespace zep
