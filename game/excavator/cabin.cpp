/*
 * Turns four hinged parts between two poses by key press. A press changes only the stored target
 * rotation and its flag; each frame every part then moves a fraction of the way from its present
 * pose to its target. The targets are seeded at start, before the first update uses them.
 */
#include "game/excavator/cabin.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "engine/math/euler.h"
#include "engine/math/interpolation.h"

namespace game::excavator {

ZEP_REGISTER(Cabin, "Cabin") {
  f.field("Door_Left", &Cabin::Door_Left);
  f.field("keyLeftDoor", &Cabin::keyLeftDoor);
  f.field("angelFB_LeftDoor", &Cabin::angelFB_LeftDoor);
  f.field("smooth", &Cabin::smooth);
  f.field("a", &Cabin::a);
  f.field("Door_Right", &Cabin::Door_Right);
  f.field("keyRightDoor", &Cabin::keyRightDoor);
  f.field("angelFB_RightDoor", &Cabin::angelFB_RightDoor);
  f.field("b", &Cabin::b);
  f.field("Window_Left", &Cabin::Window_Left);
  f.field("keyLeftWindow", &Cabin::keyLeftWindow);
  f.field("angelFB_LeftWindow", &Cabin::angelFB_LeftWindow);
  f.field("c", &Cabin::c);
  f.field("Window_Right", &Cabin::Window_Right);
  f.field("keyRightWindow", &Cabin::keyRightWindow);
  f.field("angelFB_RightWindow", &Cabin::angelFB_RightWindow);
  f.field("d", &Cabin::d);
  f.field("sound_Door", &Cabin::sound_Door);
  f.field("doorS", &Cabin::doorS);
}

// Starting from the present poses keeps every part still until its key is pressed.
void Cabin::start() {
  tRotationLeft_Door = Door_Left->transform().localRotation();
  tRotationRight_Door = Door_Right->transform().localRotation();
  tRotationLeft_Window = Window_Left->transform().localRotation();
  tRotationRight_Window = Window_Right->transform().localRotation();
  // Replaces whatever the registered field held.
  sound_Door = object().getComponent<zep::AudioSource>();
}

void Cabin::update() {
  const zep::Input& in = world().input();
  // Turns the target, not the part's present pose, so a press in mid-swing adds no error: with
  // angle 90 the target goes to 90, and the next press takes it back to 0.
  auto toggle = [&](zep::Key key, float angle, glm::quat& target, bool& flag) {
    if (!in.keyDown(key)) return;
    // About the part's own up axis: open by +angle, then back by -angle.
    target = target * zep::eulerToQuat({0, flag ? angle : -angle, 0});
    flag = !flag;
    sound_Door->playOneShot(doorS, 0.7f);
  };
  toggle(keyLeftDoor, angelFB_LeftDoor, tRotationLeft_Door, a);
  toggle(keyRightDoor, angelFB_RightDoor, tRotationRight_Door, b);
  toggle(keyLeftWindow, angelFB_LeftWindow, tRotationLeft_Window, c);
  toggle(keyRightWindow, angelFB_RightWindow, tRotationRight_Window, d);

  // With smooth 0.3 and a 0.02 s frame t is 0.06: about 6% of the remaining turn per frame, so a
  // part slows as it nears its target.
  const float t = smooth * 10.0f * world().time().deltaTime();
  auto swing = [t](const zep::Ref<zep::SceneObject>& part, glm::quat target) {
    zep::Transform& hinge = part->transform();
    hinge.setLocalRotation(zep::nlerp(hinge.localRotation(), target, t));
  };
  swing(Door_Right, tRotationRight_Door);
  swing(Door_Left, tRotationLeft_Door);
  swing(Window_Right, tRotationRight_Window);
  swing(Window_Left, tRotationLeft_Window);
}

}  // namespace game::excavator
