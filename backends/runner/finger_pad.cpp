/*
 * Keeps a list of fingers whose phases carry the state from frame to frame. beginFrame opens each
 * frame, then the calls that follow change phases in place, and write copies the list out. A
 * lifted finger stays listed until the next beginFrame.
 */
#include "backends/runner/finger_pad.h"

#include <algorithm>

namespace zep {

namespace {
bool lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Cancelled; }
}  // namespace

void FingerPad::beginFrame() {
  // Erasing comes first: the loop below overwrites the Ended and Cancelled marks it depends on.
  std::erase_if(fingers_, [](const Touch& t) { return lifted(t.phase); });
  for (Touch& t : fingers_) t.phase = TouchPhase::Stationary;
}

Touch* FingerPad::find(int id) {
  for (Touch& t : fingers_)
    if (t.fingerId == id) return &t;
  return nullptr;
}
const Touch* FingerPad::find(int id) const { return const_cast<FingerPad*>(this)->find(id); }

bool FingerPad::isDown(int id) const {
  const Touch* t = find(id);
  return t && !lifted(t->phase);
}

glm::vec2 FingerPad::position(int id) const {
  const Touch* t = find(id);
  return t ? t->position : glm::vec2(0, 0);
}

void FingerPad::press(int id, glm::vec2 at) {
  // A finger lifted this frame is still found here, so its id can go down again only after the
  // next beginFrame.
  if (find(id)) return;
  Touch& t = fingers_.emplace_back();
  t.fingerId = id;
  t.position = at;
  t.phase = TouchPhase::Began;
}

void FingerPad::moveTo(int id, glm::vec2 at) {
  Touch* t = find(id);
  // Requiring Stationary also means that a second move in one frame is ignored.
  if (!t || t->phase != TouchPhase::Stationary || t->position == at) return;
  t->position = at;
  t->phase = TouchPhase::Moved;
}

void FingerPad::release(int id) {
  Touch* t = find(id);
  // A finger that began this frame stays down, so the caller has to release it again in a later
  // frame.
  if (t && !lifted(t->phase) && t->phase != TouchPhase::Began) t->phase = TouchPhase::Ended;
}

void FingerPad::releaseAll() {
  for (Touch& t : fingers_)
    if (!lifted(t.phase) && t.phase != TouchPhase::Began) t.phase = TouchPhase::Ended;
}

void FingerPad::set(int id, TouchPhase phase, std::optional<glm::vec2> at) {
  Touch* t = find(id);
  if (!t) {
    t = &fingers_.emplace_back();
    t->fingerId = id;
    t->position = {0, 0};
  }
  if (at) t->position = *at;
  t->phase = phase;
}

void FingerPad::write(std::vector<Touch>& out) const {
  out.clear();
  out.insert(out.end(), fingers_.begin(), fingers_.end());
}

}  // namespace zep
