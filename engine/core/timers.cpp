#include "engine/core/timers.h"

#include <algorithm>

#include "engine/core/world.h"

namespace zep {

void Timers::add(Component& owner, std::string name, std::function<void()> call, float delay,
                 float period) {
  timers_.push_back(Timer{&owner, std::move(name), std::move(call),
                          world_->time().time() + static_cast<double>(delay), period, false});
}

void Timers::cancel(const Component& owner, std::string_view name) {
  for (auto& t : timers_)
    if (t.owner == &owner && t.name == name) t.cancelled = true;
}

void Timers::cancelAll(const Component& owner) {
  for (auto& t : timers_)
    if (t.owner == &owner) t.cancelled = true;
}

bool Timers::has(const Component& owner, std::string_view name) const {
  for (const auto& t : timers_)
    if (t.owner == &owner && !t.cancelled && t.name == name) return true;
  return false;
}

void Timers::runDue() {
  const double now = world_->time().time();
  running_ = true;
  // Timers added by a call wait for the next frame; index walk because calls may add.
  const size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    // A long frame may owe several calls; a bound keeps a tiny period from stalling it.
    for (int guard = 0; guard < 1000; ++guard) {
      Timer& t = timers_[i];
      if (t.cancelled || now < t.next) break;
      if (t.period > 0)
        t.next += t.period;
      else
        t.cancelled = true;
      // The deque keeps `t` in place while the call adds timers.
      world_->lifecycle().invoke(*t.owner, t.name.c_str(), [&t](Component&) { t.call(); });
    }
  }
  running_ = false;
  timers_.erase(
      std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
      timers_.end());
}

}  // namespace zep
