// SoilPile: the loose material of an excavator job, a fixed pool of small rigid chunks made
// once when the scene starts by cloning a pattern object (an inactive child holding a box
// collider, a rigid body and a mesh). The chunks are laid out on a grid, as a stepped heap
// or a single row, and left to the physics world, which puts each to sleep once it has
// rested still (all at once, see fixedUpdate), so an untouched pile costs next to nothing. Buckets
// and the tipper's body scoop, carry and pour them through their own colliders. A chunk that falls
// off the world is put back on top of the pile, so the pool never runs dry or grows.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/rigid_body.h"

namespace game::excavator {

class SoilPile : public zep::Behaviour {
  ZEP_COMPONENT(SoilPile)
 public:
  enum class Shape { heap, row };
  static constexpr int kMaxChunks = 300;  // the physics budget of one scene's soil

  zep::Ref<zep::SceneObject> chunk;  // the pattern cloned for each chunk (kept inactive)
  int count = 100;                   // chunks made (at most kMaxChunks)
  Shape shape = Shape::heap;
  int perSide = 7;           // heap: chunks along a side of the bottom layer
  float spacing = 0.32f;     // distance between neighbouring chunk centres, metres
  float fallLimit = -5;      // a chunk below this height (world y) goes back on the pile
  float settleSpeed = 0.2f;  // below this (m/s) and settleTurn (rad/s) a chunk is at rest
  float settleTurn = 0.6f;
  float groundLevel = 1.0f;  // world y below which a chunk is on the ground (the heap)

  std::vector<zep::Ref<zep::RigidBody>> chunks;  // the pool, made at start

  // The local position of the i-th chunk of the layout.
  glm::vec3 slot(int i) const;

  void start() override;
  void fixedUpdate() override;

 private:
  static constexpr int kSettleSteps = 25;  // physics steps between two looks for rest
  int steps_ = 0;
};

}  // namespace game::excavator

ZEP_ENUM(game::excavator::SoilPile::Shape, "heap", "row");
