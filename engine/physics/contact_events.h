// Turns Bullet's contact manifolds into trigger and collision callbacks: which collider
// pairs touch after a step, compared with the step before (enter, stay, exit), and the
// exits owed to the partners of colliders that left the world. Internal to PhysicsWorld.
//
// Steady-state steps allocate nothing: the pair and contact buffers keep their capacity.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/physics/collision.h"

class btDispatcher;

namespace zep {

class World;
class Collider;
class Object;

class ContactEvents {
 public:
  explicit ContactEvents(World& app);

  // A contact that goes on without a Bullet manifold (a load riding on its bed): the two
  // colliders, up to four points with their normal (from b towards a), and the impulse on
  // a over the step.
  struct HeldContact {
    Collider* a = nullptr;
    Collider* b = nullptr;
    int count = 0;
    glm::vec3 points[4];
    float separation[4];
    glm::vec3 normalOnA{0, 1, 0};
    glm::vec3 impulseOnA{0, 0, 0};
  };

  // Reads the touching pairs after a Bullet step, with the held ones.
  void collect(btDispatcher& dispatcher, const std::vector<HeldContact>& held = {});
  // Calls the components: owed exits, then exits, enters and stays of this step.
  void deliver();
  // The collider has left the world: its pairs end; their partners get an exit at the next
  // delivery.
  void colliderRemoved(Collider& c);
  // Forgets everything without calling anyone (scene unload).
  void clear();

  std::size_t touchingPairs() const { return current_.size(); }

 private:
  enum class Phase { Enter, Stay, Exit };
  struct RawPoint {
    glm::vec3 point;
    glm::vec3 normalOnA;  // from b towards a
    float separation;
  };
  struct Pair {
    std::uint64_t key;
    Collider* a;
    Collider* b;
    bool trigger;
    std::uint32_t firstPoint, pointCount;
    glm::vec3 velocityA, velocityB;  // before the step
    glm::vec3 impulseOnA;
  };
  struct OwedExit {
    Collider* receiver;
    std::shared_ptr<Object> leaverKeep, leaverObjectKeep;  // the leaver outlives the call
    Collider* leaver;
    bool trigger;
  };

  void gather(std::vector<Pair>& into, std::vector<RawPoint>& points, btDispatcher& d);
  bool open(Pair& p, Collider* a, Collider* b, bool trigger, std::uint32_t firstPoint,
            bool& swapped);
  void send(const Pair& p, const std::vector<RawPoint>& points, Phase phase);
  void sendTo(Collider& self, Collider& other, bool trigger, Phase phase, const Collision* col);
  void sendCollision(const Pair& p, const std::vector<RawPoint>& points, bool toA, Phase phase);
  void purge(Collider& c);

  World* app_;
  std::vector<Pair> previous_, current_;
  std::vector<RawPoint> previousPoints_, currentPoints_;
  std::vector<Pair> scratchPairs_;
  std::vector<RawPoint> scratchPoints_;
  std::vector<ContactPoint> scratch_;
  std::vector<OwedExit> owed_, owedDelivering_;
  std::vector<Collider*> removedWhileDelivering_;
  bool delivering_ = false;
};

}  // namespace zep
