// FingerPad: the fingers a program puts on the screen, frame by frame, listed the way a
// device lists them: in the order they went down, a finger that ended shown in its last
// frame and gone in the next, a finger left alone stationary. It is the one finger
// bookkeeping of the input-script player, the test harness and the autopilot, so the
// immediate-mode GUI follows the same first finger in all three. Positions are screen
// pixels, origin bottom-left, y up.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "engine/input/input.h"

namespace zep {

class FingerPad {
 public:
  // Starts a frame: fingers lifted in the last frame go, the others become stationary.
  void beginFrame();
  bool isDown(int id) const;
  glm::vec2 position(int id) const;  // where finger `id` is; (0, 0) when it is not down
  // Puts finger `id` down at `at` (nothing if it is on the screen, or was lifted this frame).
  void press(int id, glm::vec2 at);
  // Moves a finger that is down and did not go down this frame; the same place is no move.
  void moveTo(int id, glm::vec2 at);
  // Lifts a finger that is down (it shows ended in this frame, where it was).
  void release(int id);
  void releaseAll();
  // What a script line or a test says about finger `id` this frame, taken as it is (the
  // caller keeps the story sound): a finger not on the screen joins the end of the list;
  // `at` moves it.
  void set(int id, TouchPhase phase, std::optional<glm::vec2> at = std::nullopt);
  bool empty() const { return fingers_.empty(); }
  void write(std::vector<Touch>& out) const;

 private:
  Touch* find(int id);
  const Touch* find(int id) const;
  std::vector<Touch> fingers_;
};

}  // namespace zep
