// An engine service that takes part in the frame (physics, animation, audio, rendering…).
// Systems are created on first use through World::system<T>() and live as long as the App.
#pragma once

namespace zep {

class World;

class System {
 public:
  virtual ~System() = default;
  virtual void fixedStep(float /*dt*/) {}  // after the behaviours' fixedUpdate, each step
  virtual void afterFixedStep() {}         // after that step's contact callbacks
  virtual void animate(float /*dt*/) {}    // animation sampling, before lateUpdate
  virtual void afterAnimatorIk() {}        // after the behaviours' IK callback (IK solves)
  virtual void render() {}                 // after lateUpdate, before the GUI passes
  virtual void endFrame() {}               // after deferred destroys and scene loads
  virtual void sceneUnloading() {}         // the current scene is about to be torn down
};

}  // namespace zep
