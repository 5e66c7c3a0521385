/*
 * Drives an App one frame at a time with injected input. The input calls only fill next_ and
 * fingers_; frame() adds time, size and touches, hands the result to the app and then drops what
 * lasts a single frame.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

namespace zep::test {

AppConfig testConfig() {
  AppConfig c;
  c.inMemoryPrefs = true;
  return c;
}

Harness::Harness(AppConfig config) : app_(std::move(config)) {}

void Harness::frame(int count) {
  for (int i = 0; i < count; ++i) {
    next_.deltaTime = dt;
    next_.screenWidth = width;
    next_.screenHeight = height;
    fingers_.write(next_.touches);
    app_.frame(next_);
    fingers_.beginFrame();
    // In frame(3) only the first frame sees a queued key press. mousePosition is not cleared, so
    // the pointer stays put.
    next_.mouseEvents.clear();
    next_.keyEvents.clear();
    next_.axes.clear();
    next_.text.clear();
    next_.scroll = 0;
  }
}

void Harness::seconds(float s) {
  float elapsed = 0;
  // Needs dt above zero to end. A dt of 0.25 and s of 0.6 run three frames; s of zero runs none.
  while (elapsed < s) {
    frame();
    elapsed += dt;
  }
}

void Harness::touchBegin(int id, glm::vec2 p) { fingers_.set(id, TouchPhase::Began, p); }
void Harness::touchMove(int id, glm::vec2 p) { fingers_.set(id, TouchPhase::Moved, p); }
void Harness::touchEnd(int id) { fingers_.set(id, TouchPhase::Ended); }
void Harness::touchCancel(int id) { fingers_.set(id, TouchPhase::Cancelled); }

void Harness::tap(glm::vec2 p, int id) {
  touchBegin(id, p);
  frame();
  touchEnd(id);
  frame();
}

void Harness::hold(glm::vec2 p, int frames, int id) {
  touchBegin(id, p);
  // Starts at 1 because the frame after touchEnd is the last of the count: frames = 5 runs four
  // here and one there.
  for (int i = 1; i < frames; ++i) frame();
  touchEnd(id);
  frame();
}

void Harness::mouseMove(glm::vec2 p) { next_.mousePosition = p; }
void Harness::mouseButton(int button, bool down) { next_.mouseEvents.push_back({button, down}); }
void Harness::keyDown(Key k) { next_.keyEvents.push_back({k, true}); }
void Harness::keyUp(Key k) { next_.keyEvents.push_back({k, false}); }
void Harness::typeText(std::string_view text) { next_.text.append(text); }
void Harness::scroll(float dy) { next_.scroll += dy; }
void Harness::axis(std::string_view name, float value) {
  next_.axes.push_back({std::string(name), value});
}

SceneObject& Harness::object(std::string_view path) {
  SceneObject* o = app_.findPath(path);
  if (!o) {
    ADD_FAILURE() << "no object at " << path;
    // A reference cannot stand for a missing object, so the throw ends the caller after the
    // failure is recorded.
    throw std::runtime_error("no object at " + std::string(path));
  }
  return *o;
}

}  // namespace zep::test
