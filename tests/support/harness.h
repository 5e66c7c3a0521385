// Test harness: one App with a fixed frame time and injected input. Build objects in code
// (or load a scene), step frames or seconds, touch, tap and hold points or screen elements,
// press keys, and read the log, the GUI draw list, the preference store and any field.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <string_view>

#include "backends/runner/finger_pad.h"
#include "engine/app/app.h"

namespace zep::test {

AppConfig testConfig();  // in-memory prefs, android, "C" locale

class Harness {
 public:
  explicit Harness(AppConfig config = testConfig());

  App& app() { return app_; }
  float dt = 1.0f / 60.0f;
  int width = 1280, height = 720;

  // Runs frames; fingers with no new event this frame stay where they are, stationary.
  void frame(int count = 1);
  // Runs frames until at least `s` seconds of frame time have passed.
  void seconds(float s);

  // Touches (screen pixels, origin bottom-left, y up), applied to the next frame.
  void touchBegin(int id, glm::vec2 p);
  void touchMove(int id, glm::vec2 p);
  void touchEnd(int id);
  void touchCancel(int id);
  // Began in the next frame, ended in the one after, at the same place (runs 2 frames).
  void tap(glm::vec2 p, int id = 0);
  // Began in the next frame, stationary, ended in frame n of the hold (runs n frames).
  void hold(glm::vec2 p, int frames, int id = 0);

  // Mouse and keys for the next frame.
  void mouseMove(glm::vec2 p);
  void mouseButton(int button, bool down);
  void keyDown(Key k);
  void keyUp(Key k);
  void typeText(std::string_view text);
  void scroll(float dy);
  void axis(std::string_view name, float value);

  FrameInput& next() { return next_; }  // anything else for the next frame
  Log& log() { return app_.log(); }
  const std::vector<GuiDraw>& gui() { return app_.gui().drawList(); }
  PrefStore& prefs() { return app_.prefs(); }
  SceneObject& object(std::string_view path);  // fails the test when absent

 private:
  App app_;
  FrameInput next_;
  FingerPad fingers_;  // listed in the order they went down, as the script player does
};

}  // namespace zep::test
