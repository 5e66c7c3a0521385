// The clocks of one world. Scaled time is game time: it stops while the time scale is 0,
// and with it fixed steps, timers and routine waits. Unscaled time always runs.
#pragma once

#include <cstdint>

namespace zep {

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;

  // Seconds of game time this frame (0 while the scale is 0); inside fixedUpdate and physics
  // callbacks it reads the fixed step, as the game expects.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  double time() const { return time_; }  // scaled seconds since the world began
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  std::int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

 private:
  friend class World;  // whose frame steps move the clocks (World::advanceClocks and on)
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = kFixedStep;
  double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, fixedAccumulator_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = -1;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace zep
