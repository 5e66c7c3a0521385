/*
 * Registers the probe's fields by name, then gathers input into them. update polls the world's
 * input once per call, while the GUI and pointer callbacks add their own counts; these paths meet
 * only in the public fields and in note, which logs under the object's name. Most fields
 * accumulate over the run, but fingersDown, mouse and axisValue are replaced with the current
 * state.
 */
#include "backends/runner/input_probe.h"

#include "backends/runner/input_script.h"
#include "engine/app/app.h"
#include "engine/ui/ui_text.h"

namespace zep {

ZEP_REGISTER(InputProbe, "InputProbe") {
  f.field("axisName", &InputProbe::axisName);
  f.field("buttonRect", &InputProbe::buttonRect);
  f.field("buttonText", &InputProbe::buttonText);
  f.field("echo", &InputProbe::echo);
  f.field("logEvents", &InputProbe::logEvents);
  f.field("touchesBegan", &InputProbe::touchesBegan);
  f.field("touchesEnded", &InputProbe::touchesEnded);
  f.field("fingersDown", &InputProbe::fingersDown);
  f.field("lastTouch", &InputProbe::lastTouch);
  f.field("pointerDowns", &InputProbe::pointerDowns);
  f.field("pointerUps", &InputProbe::pointerUps);
  f.field("guiClicks", &InputProbe::guiClicks);
  f.field("keysDown", &InputProbe::keysDown);
  f.field("lastKey", &InputProbe::lastKey);
  f.field("typed", &InputProbe::typed);
  f.field("mouse", &InputProbe::mouse);
  f.field("mouseDowns", &InputProbe::mouseDowns);
  f.field("scroll", &InputProbe::scroll);
  f.field("axisValue", &InputProbe::axisValue);
}

void InputProbe::note(const std::string& line) {
  if (logEvents) world().log().write(object().name() + ": " + line);
}

void InputProbe::update() {
  const Input& in = world().input();
  const NumberFormat& nf = world().numberFormat();
  // Recounted from the list on each update, unlike the running totals. With finger 0 stationary
  // and finger 1 ended, fingersDown becomes 1 and touchesEnded grows by one.
  fingersDown = 0;
  for (const Touch& t : in.touches()) {
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) ++fingersDown;
    if (t.phase == TouchPhase::Began) ++touchesBegan;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) ++touchesEnded;
    // Stationary fingers are skipped so that a held finger does not log a line each frame. When
    // several fingers change at once, the last in the list sets lastTouch.
    if (t.phase != TouchPhase::Stationary) {
      lastTouch = t.position;
      note("touch " + std::to_string(t.fingerId) + " " + std::string(touchPhaseName(t.phase)) +
           " at " + nf.format(t.position.x) + " " + nf.format(t.position.y));
    }
  }
  for (const KeyEvent& k : in.keyEvents())
    if (k.down) {
      ++keysDown;
      lastKey = std::string(keyName(k.key));
      note("key " + lastKey + " down");
    }
  if (!in.typedText().empty()) {
    // The text accumulates across frames, so the echo target receives everything typed so far,
    // while the log line has just this frame's part.
    typed += in.typedText();
    note("typed \"" + std::string(in.typedText()) + "\"");
    if (UiText* text = echo.tryGet()) text->setText(typed);
  }
  for (const MouseButtonEvent& m : in.mouseEvents())
    if (m.down) {
      ++mouseDowns;
      note("mouse " + std::to_string(m.button) + " down");
    }
  mouse = in.mousePosition();
  if (in.scrollDelta() != 0) {
    // A signed sum: scrolling by 2 and then by -2 leaves 0.
    scroll += in.scrollDelta();
    note("scroll " + nf.format(in.scrollDelta()));
  }
  if (!axisName.empty()) axisValue = in.axis(axisName);
}

void InputProbe::onGui(Gui& gui) {
  // This returns before the button is drawn, so a zero or negative width gives neither a button
  // nor clicks.
  if (buttonRect.width <= 0) return;
  if (gui.button(buttonRect, buttonText)) {
    ++guiClicks;
    note("button \"" + buttonText + "\" clicked");
  }
}

void InputProbe::onPointerDown() {
  ++pointerDowns;
  note("pointer down");
}

void InputProbe::onPointerUp() {
  ++pointerUps;
  note("pointer up");
}

}  // namespace zep
