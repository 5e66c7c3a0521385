#include "game/excavator/soil_pile.h"

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/core/scene_object.h"

namespace game::excavator {

ZEP_REGISTER(SoilPile, "SoilPile") {
  f.field("chunk", &SoilPile::chunk);
  f.field("count", &SoilPile::count);
  f.field("shape", &SoilPile::shape);
  f.field("perSide", &SoilPile::perSide);
  f.field("spacing", &SoilPile::spacing);
  f.field("fallLimit", &SoilPile::fallLimit);
  f.field("settleSpeed", &SoilPile::settleSpeed);
  f.field("settleTurn", &SoilPile::settleTurn);
  f.field("groundLevel", &SoilPile::groundLevel);
}

glm::vec3 SoilPile::slot(int i) const {
  if (shape == Shape::row)  // standing on the ground, one behind the other along z
    return {0, chunk->transform().localScale().y * 0.5f, static_cast<float>(i) * spacing};
  // A stepped heap: square layers, each one chunk narrower than the one below, centred, so
  // every chunk rests on four below it (the heap trembles a little that way, which the
  // settling in fixedUpdate puts to sleep).
  int side = std::max(perSide, 1);
  int layer = 0;
  while (side > 1 && i >= side * side) {
    i -= side * side;
    --side;
    ++layer;
  }
  if (side == 1 && i > 0) {  // past the top: stack further chunks on it
    layer += i;
    i = 0;
  }
  const float half = static_cast<float>(side - 1) * 0.5f;
  const float x = (static_cast<float>(i % side) - half) * spacing;
  const float z = (static_cast<float>(i / side) - half) * spacing;
  return {x, spacing * (0.5f + static_cast<float>(layer)), z};
}

void SoilPile::start() {
  const int n = std::clamp(count, 0, kMaxChunks);
  chunks.clear();
  chunks.reserve(static_cast<size_t>(n));
  zep::App& a = zep::appOf(*this);
  for (int i = 0; i < n; ++i) {
    zep::SceneObject& c = a.instantiate(*chunk, &object());
    c.transform().setLocalPosition(slot(i));
    c.setActive(true);
    chunks.emplace_back(c.getComponent<zep::RigidBody>());
  }
}

void SoilPile::fixedUpdate() {
  const int n = static_cast<int>(chunks.size());
  bool allSlow = true;
  int awake = 0;
  for (int i = 0; i < n; ++i) {
    zep::RigidBody& body = *chunks[static_cast<size_t>(i)];
    zep::Transform& t = body.object().transform();
    if (t.position().y < fallLimit) {
      // Back on the pile, still: a heap's chunk on top of it, a row's piece in its place.
      glm::vec3 top = slot(shape == Shape::row ? i : n);
      top.y += spacing;
      t.setLocalPosition(top);
      body.setVelocity({0, 0, 0});
      body.setAngularVelocity({0, 0, 0});
    }
    // Only chunks lying on the ground: one in a bucket or on the tipper moves with it, and
    // the tipper carries and spills its load by the physics world's own rules.
    if (body.isSleeping() || t.position().y > groundLevel) continue;
    ++awake;
    if (glm::length(body.velocity()) > settleSpeed ||
        glm::length(body.angularVelocity()) > settleTurn)
      allSlow = false;
  }
  // Stacked small boxes keep trembling just above the physics world's own rest thresholds,
  // and one trembling chunk keeps every chunk it touches awake. So every half second, when
  // no chunk is really moving, the whole lot is put to sleep at once; the next touch wakes
  // what it touches.
  if (++steps_ < kSettleSteps) return;
  steps_ = 0;
  if (!allSlow || awake == 0) return;
  for (const auto& body : chunks)
    if (!body->isSleeping() && body->object().transform().position().y <= groundLevel)
      body->sleep();
}

}  // namespace game::excavator
