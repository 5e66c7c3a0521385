/*
 * Projects world points to screen pixels and back for a perspective camera, builds its view and
 * projection matrices, and tracks which cameras a world has enabled. Both directions of conversion
 * go through the same clamped field of view and the same clipped pixel rectangle, so they stay
 * inverses of each other. Overloads without a screen size take it from the world's input and
 * forward to the explicit ones. Enabling a camera puts it in the world's Cameras list and
 * disabling takes it out; finding the main camera searches only that list.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace zep {
namespace {

// A field of view outside (0, 180) has no projection; keep it just inside.
float tanHalfFov(float fieldOfView) {
  // At 0 the tangent is zero, and worldToScreenPoint divides by it; towards 180 it grows without
  // bound. projectionMatrix repeats these limits, so change both together or picture and
  // conversions disagree.
  const float fov = std::clamp(fieldOfView, 0.001f, 179.9f);
  return std::tan(fov * 0.5f * std::numbers::pi_v<float> / 180.0f);
}

// Distances this close to the camera's plane would divide by zero: push them off it.
float offPlane(float z) {
  constexpr float kMin = 1e-6f;
  if (std::fabs(z) >= kMin) return z;
  // The sign is kept so that a point just behind the camera still comes out mirrored; exactly zero
  // counts as in front.
  return z < 0 ? -kMin : kMin;
}

// A viewport of at least one pixel, so conversions stay finite on an empty one.
Rect usableRect(Rect r) {
  r.width = std::max(r.width, 1.0f);
  r.height = std::max(r.height, 1.0f);
  return r;
}

}  // namespace

ZEP_REGISTER(Camera, "Camera") {
  f.field("fieldOfView", &Camera::fieldOfView);
  f.field("nearPlane", &Camera::nearPlane);
  f.field("farPlane", &Camera::farPlane);
  f.field("clearColor", &Camera::clearColor);
  f.field("sky", &Camera::sky);
  f.field("depth", &Camera::depth);
  f.field("viewport", &Camera::viewport);
}

Camera* Camera::main(World& world) {
  const Cameras* cameras = world.findSystem<Cameras>();
  return cameras ? cameras->main() : nullptr;
}

Rect Camera::pixelRect(int screenWidth, int screenHeight) const {
  const float w = static_cast<float>(std::max(screenWidth, 0));
  const float h = static_cast<float>(std::max(screenHeight, 0));
  const float x0 = std::clamp(viewport.x, 0.0f, 1.0f);
  const float y0 = std::clamp(viewport.y, 0.0f, 1.0f);
  // The edges are clamped, not the width, so a viewport hanging off the screen loses only the part
  // outside: x -0.25 with width 0.5 on 800 pixels gives 0 to 200.
  const float x1 = std::clamp(viewport.x + viewport.width, 0.0f, 1.0f);
  const float y1 = std::clamp(viewport.y + viewport.height, 0.0f, 1.0f);
  return {x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

Rect Camera::pixelRect() const {
  const Input& in = object().world().input();
  return pixelRect(in.screenWidth(), in.screenHeight());
}

float Camera::aspect(int screenWidth, int screenHeight) const {
  const Rect r = pixelRect(screenWidth, screenHeight);
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world, int screenWidth, int screenHeight) const {
  const Transform& t = transform();
  // The conjugate undoes a unit rotation, so this is the point in camera space, with the object's
  // scale left out.
  const glm::vec3 p = glm::conjugate(t.rotation()) * (world - t.position());
  const Rect r = usableRect(pixelRect(screenWidth, screenHeight));
  const float tanHalf = tanHalfFov(fieldOfView);
  const float z = offPlane(p.z);
  const float ndcX = p.x / (z * tanHalf * (r.width / r.height));
  // With a 90 degree view tanHalf is 1, so a point 5 up and 10 ahead gives 0.5, which is pixel row
  // 450 of a 600 pixel viewport at the bottom.
  const float ndcY = p.y / (z * tanHalf);
  // Returns the true p.z, not the value pushed off the plane.
  return {r.x + (ndcX + 1.0f) * 0.5f * r.width, r.y + (ndcY + 1.0f) * 0.5f * r.height, p.z};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
  const Input& in = object().world().input();
  return worldToScreenPoint(world, in.screenWidth(), in.screenHeight());
}

namespace {
// The camera-space direction through a screen pixel, scaled so its z is 1.
glm::vec3 directionThrough(glm::vec2 screen, Rect r, float fieldOfView) {
  r = usableRect(r);
  const float tanHalf = tanHalfFov(fieldOfView);
  const float ndcX = (screen.x - r.x) / r.width * 2.0f - 1.0f;
  const float ndcY = (screen.y - r.y) / r.height * 2.0f - 1.0f;
  // With z at 1, multiplying by a depth gives the point at that distance along the forward axis,
  // not along the slanted line.
  return {ndcX * tanHalf * (r.width / r.height), ndcY * tanHalf, 1.0f};
}
}  // namespace

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screen, int screenWidth, int screenHeight) const {
  const Transform& t = transform();
  const glm::vec3 d = directionThrough(screen, pixelRect(screenWidth, screenHeight), fieldOfView);
  return t.position() + t.rotation() * (d * screen.z);
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screen) const {
  const Input& in = object().world().input();
  return screenToWorldPoint(screen, in.screenWidth(), in.screenHeight());
}

Ray Camera::screenPointToRay(glm::vec2 screen, int screenWidth, int screenHeight) const {
  const Transform& t = transform();
  const glm::vec3 d = directionThrough(screen, pixelRect(screenWidth, screenHeight), fieldOfView);
  const glm::quat q = t.rotation();
  return {t.position() + q * (d * nearPlane), glm::normalize(q * d)};
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
  const Input& in = object().world().input();
  return screenPointToRay(screen, in.screenWidth(), in.screenHeight());
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  return glm::mat4_cast(glm::conjugate(t.rotation())) *
         glm::translate(glm::mat4(1.0f), -t.position());
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
  const float fov = std::clamp(fieldOfView, 0.001f, 179.9f) * std::numbers::pi_v<float> / 180.0f;
  const float nearZ = std::max(nearPlane, 1e-5f);
  // Keeps the depth range from collapsing: near 0.3 with far 0.1 uses a far plane of 0.3003.
  const float farZ = std::max(farPlane, nearZ * 1.001f);
  return glm::perspectiveLH_NO(fov, aspectRatio > 0 ? aspectRatio : 1.0f, nearZ, farZ);
}

void Camera::onEnable() { world().system<Cameras>().add(*this); }

void Camera::onDisable() {
  if (auto* cameras = world().findSystem<Cameras>()) cameras->remove(*this);
}

void Cameras::add(Camera& camera) {
  // A camera already listed keeps its place. The list holds bare pointers, so a camera must be
  // removed before it is destroyed.
  if (std::find(live_.begin(), live_.end(), &camera) == live_.end()) live_.push_back(&camera);
}

void Cameras::remove(Camera& camera) {
  // Erase, not a hole: the order of enabling breaks ties between equal depths.
  live_.erase(std::remove(live_.begin(), live_.end(), &camera), live_.end());
}

Camera* Cameras::main() const {
  Camera* best = nullptr;
  for (Camera* camera : live_) {
    if (!camera->isActiveAndEnabled()) continue;
    // Strictly greater, so the earlier camera wins a tie: depths 0, 2, 2 pick the second.
    if (!best || camera->depth > best->depth) best = camera;
  }
  return best;
}

}  // namespace zep
