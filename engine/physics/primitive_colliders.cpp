/*
 * Turns the dimensions of three simple solids into Bullet collision shapes and into volumes, both
 * for a scale passed in by the caller. The key of each collider holds its unscaled dimensions, so
 * scale has to be tracked apart from it. Signs are dropped when building and measuring, so a
 * negative size or mirrored scale acts like a positive one. Shapes get a tiny minimum extent but
 * volumes do not: a zero radius still builds a shape, yet its volume is 0.
 */
#include "engine/physics/primitive_colliders.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"

namespace zep {

ZEP_REGISTER(BoxCollider, "BoxCollider") {
  Collider::describeFields(f);
  f.field("size", &BoxCollider::size).length();
}

ZEP_REGISTER(SphereCollider, "SphereCollider") {
  Collider::describeFields(f);
  f.field("radius", &SphereCollider::radius).length();
}

ZEP_REGISTER(CapsuleCollider, "CapsuleCollider") {
  Collider::describeFields(f);
  f.field("radius", &CapsuleCollider::radius).length();
  f.field("height", &CapsuleCollider::height).length();
  f.field("direction", &CapsuleCollider::direction);
}

namespace {

constexpr float kPi = 3.14159265f;
// Bullet's default collision margin; small shapes get a smaller one so they keep their size.
constexpr float kMargin = 0.04f;

float largest(glm::vec3 s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }

}  // namespace

// --- box -------------------------------------------------------------------------------

Collider::ShapeKey BoxCollider::shapeKey() const { return {size.x, size.y, size.z, 0, 0, 0}; }

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(glm::vec3 scale) const {
  glm::vec3 half = glm::abs(size * scale) * 0.5f;
  half = glm::max(half, glm::vec3(1e-4f));
  auto shape = std::make_unique<btBoxShape>(physics::toBt(half));
  // The margin is capped at a quarter of the thinnest half extent: a unit box (half 0.5) keeps
  // 0.04, while an edge of 0.1 (half 0.05) gets 0.0125.
  shape->setMargin(std::min(kMargin, 0.25f * std::min({half.x, half.y, half.z})));
  return shape;
}

float BoxCollider::volume(glm::vec3 scale) const {
  glm::vec3 s = glm::abs(size * scale);
  return s.x * s.y * s.z;
}

// --- sphere ----------------------------------------------------------------------------

Collider::ShapeKey SphereCollider::shapeKey() const { return {radius, 0, 0, 0, 0, 0}; }

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(glm::vec3 scale) const {
  return std::make_unique<btSphereShape>(std::max(1e-4f, std::abs(radius) * largest(scale)));
}

float SphereCollider::volume(glm::vec3 scale) const {
  const float r = std::abs(radius) * largest(scale);
  return 4.0f / 3.0f * kPi * r * r * r;
}

// --- capsule ---------------------------------------------------------------------------

Collider::ShapeKey CapsuleCollider::shapeKey() const {
  return {radius, height, static_cast<float>(direction), 0, 0, 0};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(glm::vec3 scale) const {
  const float r = std::max(1e-4f, std::abs(radius) * largest(scale));
  const float axisScale = std::abs(direction == CapsuleAxis::X   ? scale.x
                                   : direction == CapsuleAxis::Y ? scale.y
                                                                 : scale.z);
  // Bullet wants the distance between the cap centres, so both radii come off the full height.
  // Radius 0.5 and height 2 give 1 at unit scale; with x scaled by 3 on a Y capsule, r is 1.5 and
  // 2 - 3 is clamped to 0, leaving a sphere.
  const float cylinder = std::max(0.0f, std::abs(height) * axisScale - 2.0f * r);
  switch (direction) {
    case CapsuleAxis::X: return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case CapsuleAxis::Z: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    case CapsuleAxis::Y: break;
  }
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

float CapsuleCollider::volume(glm::vec3 scale) const {
  const float r = std::abs(radius) * largest(scale);
  const float cylinder = std::max(0.0f, std::abs(height) * largest(scale) - 2.0f * r);
  // The two caps make one whole sphere: radius 0.5 with a cylinder of 1 gives 0.785 + 0.524 =
  // 1.309.
  return kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
}

}  // namespace zep
