// Repeating and one-shot timers on scaled time: a call after a delay, then every period.
// Due timers run after the frame's update; a time scale of 0 holds them.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

class World;
class Component;

class Timers {
 public:
  explicit Timers(World& world) : world_(&world) {}

  void add(Component& owner, std::string name, std::function<void()> call, float delay,
           float period);  // period <= 0: once
  void cancel(const Component& owner, std::string_view name);
  void cancelAll(const Component& owner);
  bool has(const Component& owner, std::string_view name) const;
  void runDue();

 private:
  struct Timer {
    Component* owner;
    std::string name;
    std::function<void()> call;
    double next;
    float period;
    bool cancelled;
  };
  World* world_;
  std::deque<Timer> timers_;
  bool running_ = false;
};

}  // namespace zep
