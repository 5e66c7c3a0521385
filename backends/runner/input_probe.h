// InputProbe: a diagnostic component for headless runs and tests of the input path. It
// counts and records the input it sees so that a run's report shows what an input script
// delivered: touches, pointer presses on its object's screen element, keys, typed text,
// mouse, scroll and one named axis; it can draw one GUI button and count its clicks, and
// copy typed text into a UiText. With logEvents it also logs each event it sees. Not a
// game component: it only observes.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/math/rect.h"

namespace zep {

class UiText;

class InputProbe : public Behaviour {
  ZEP_COMPONENT(InputProbe)
 public:
  // Set by the designer.
  std::string axisName;  // the axis read into axisValue each frame (empty: none)
  Rect buttonRect;       // GUI pixels, top-left origin; width 0: no button
  std::string buttonText = "Button";
  Ref<UiText> echo;  // gets the typed text, if set
  bool logEvents = true;

  // Seen so far.
  int touchesBegan = 0, touchesEnded = 0, fingersDown = 0;
  glm::vec2 lastTouch{0, 0};
  int pointerDowns = 0, pointerUps = 0;  // on this object's screen element
  int guiClicks = 0;
  int keysDown = 0;
  std::string lastKey;
  std::string typed;
  glm::vec2 mouse{0, 0};
  int mouseDowns = 0;
  float scroll = 0;
  float axisValue = 0;

  void update() override;
  void onGui(Gui& gui) override;
  void onPointerDown() override;
  void onPointerUp() override;

 private:
  void note(const std::string& line);
};

}  // namespace zep
