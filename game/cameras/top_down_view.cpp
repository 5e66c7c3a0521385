#include "game/cameras/top_down_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/app/app.h"
#include "engine/math/smooth_damp.h"
#include "engine/render/camera.h"

namespace game::cameras {

ZEP_REGISTER(TopDownView, "TopDownView") {
  f.field("cameraButton", &TopDownView::cameraButton);
  f.field("view", &TopDownView::view);
  f.field("minHeight", &TopDownView::minHeight);
  f.field("margin", &TopDownView::margin);
  f.field("turnTime", &TopDownView::turnTime);
  f.field("trailerReach", &TopDownView::trailerReach);
  f.field("on", &TopDownView::on);
}

namespace {

// Half the length of the truck and of a trailer along their headings, metres (their bodies'
// boxes are 7 m and 6 m long; the trailer's drawbar reaches a little further).
constexpr float kTruckHalf = 3.5f;
constexpr float kTrailerHalf = 3.5f;

glm::vec3 flat(glm::vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

void TopDownView::start() {
  element_.reset(object().getComponent<zep::UiImage>());
  truck_.reset(world().findWithTag("Player"));
  trailer_.reset(world().findWithTag("Trailer"));
}

void TopDownView::update() {
  const zep::Input& in = world().input();
  for (int i = 0; i < in.touchCount(); ++i) {
    const zep::Touch& touch = in.touch(i);
    if (touch.phase == zep::TouchPhase::Began && element_->hitTest(touch.position)) toggle();
  }
}

void TopDownView::toggle() {
  if (on)
    leave();
  else
    enter();
}

void TopDownView::enter() {
  if (!truck_.tryGet() || !view.tryGet()) return;
  on = true;
  cameraState_ = cameraButton->degertik;
  showMainCameras(false);
  // Seen from above the cab is part of the picture, also when the front view had hidden it.
  if (zep::MeshRenderer* body = cameraButton->kamyon.tryGet()) body->setEnabled(true);
  view->setActive(true);
  place(true);
}

void TopDownView::leave() {
  if (!on) return;
  on = false;
  if (zep::SceneObject* v = view.tryGet()) v->setActive(false);
  showMainCameras(true);
  if (camerakontrolondis* button = cameraButton.tryGet())
    if (zep::MeshRenderer* body = button->kamyon.tryGet()) body->setEnabled(button->degertik == 0);
}

void TopDownView::onDisable() { leave(); }

// The camera button's cameras keep their objects' active states (which of the two views it
// shows); only their drawing stops while the top view is up.
void TopDownView::showMainCameras(bool shown) {
  camerakontrolondis* button = cameraButton.tryGet();
  if (!button) return;
  for (const zep::Ref<zep::SceneObject>* cam : {&button->anacamera, &button->oncamera})
    if (zep::SceneObject* o = cam->tryGet())
      if (auto* c = o->getComponent<zep::Camera>()) c->setEnabled(shown);
}

void TopDownView::lateUpdate() {
  if (!on) return;
  // A tap on the camera button chose one of its own views: show it.
  if (cameraButton->degertik != cameraState_) {
    leave();
    return;
  }
  place(false);
}

void TopDownView::place(bool snap) {
  const zep::SceneObject* truck = truck_.tryGet();
  zep::SceneObject* v = view.tryGet();
  if (!truck || !v) return;
  const zep::Transform& t = truck->transform();
  const glm::vec3 truckAt = t.position();
  const float dt = world().time().deltaTime();

  const glm::vec3 heading = flat(t.forward());
  const float wantedYaw = glm::degrees(std::atan2(heading.x, heading.z));
  if (snap) {
    yaw_ = wantedYaw;
    yawVelocity_ = 0;
  } else {
    yaw_ = zep::smoothDampAngle(yaw_, wantedYaw, yawVelocity_, turnTime, 1e6f, dt);
  }
  const float yaw = glm::radians(yaw_);
  const glm::vec3 up{std::sin(yaw), 0, std::cos(yaw)};  // the screen's up, on the ground
  const glm::vec3 right{up.z, 0, -up.x};

  // The ends of the truck and of a trailer near it, in the view's own axes.
  glm::vec3 ends[4];
  int count = 0;
  ends[count++] = truckAt + heading * kTruckHalf;
  ends[count++] = truckAt - heading * kTruckHalf;
  if (const zep::SceneObject* trailer = trailer_.tryGet();
      trailer && trailer->activeInHierarchy() &&
      glm::length(flat(trailer->transform().position() - truckAt)) < trailerReach) {
    const glm::vec3 at = trailer->transform().position();
    const glm::vec3 along = flat(trailer->transform().forward());
    ends[count++] = at + along * kTrailerHalf;
    ends[count++] = at - along * kTrailerHalf;
  }
  glm::vec2 lo{1e9f}, hi{-1e9f};
  for (int i = 0; i < count; ++i) {
    const glm::vec3 d = flat(ends[i] - truckAt);
    const glm::vec2 p{glm::dot(d, right), glm::dot(d, up)};
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::vec2 mid = (lo + hi) * 0.5f;
  const glm::vec2 half = (hi - lo) * 0.5f + glm::vec2(margin);

  // High enough for the rig to fit both ways across the screen.
  const zep::Input& in = world().input();
  const auto* camera = v->getComponent<zep::Camera>();
  const float tanHalf = std::tan(glm::radians((camera ? camera->fieldOfView : 60.0f) * 0.5f));
  const float aspect = camera ? camera->aspect(in.screenWidth(), in.screenHeight()) : 1.0f;
  const float wanted = std::max({minHeight, half.y / tanHalf, half.x / (tanHalf * aspect)});
  // The height eases (a trailer swinging out must not make the ground jump).
  height_ = snap ? wanted : height_ + (wanted - height_) * std::min(1.0f, 3.0f * dt);

  const glm::vec3 centre = truckAt + right * mid.x + up * mid.y;
  v->transform().setPosition({centre.x, truckAt.y + height_, centre.z});
  v->transform().setEulerAngles({90, yaw_, 0});
}

}  // namespace game::cameras
