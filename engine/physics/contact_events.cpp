/*
 * Each step has two halves. Collecting turns Bullet's manifolds and the held contacts into
 * collider pairs, sorts them by key and merges them into one entry per pair with its points in one
 * run. Delivering compares that list with the one from the step before, calls the components for
 * what ended, began or goes on, and then makes the new list the old one. A collider that leaves is
 * cut out of the old list at once, or after the callbacks when a delivery is running, and its
 * listening partners are owed an exit.
 */
#include "engine/physics/contact_events.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigid_body.h"

namespace zep {

using namespace physics;

namespace {

// Which contact callbacks the components on a collider's object and its body's object
// take; looked at again only when their number changes.
void refreshListeners(Collider& c) {
  auto& s = c.physicsState();
  const SceneObject& o = c.object();
  const SceneObject* bo = s.body ? &s.body->object() : nullptr;
  if (bo == &o) bo = nullptr;
  // The body's count gets one more, so that a body object without components still differs from
  // having no second object: three components here and two there give 3 * 4099 + 3 = 12300, three
  // here alone give 12297.
  const std::size_t stamp = o.components().size() * 4099 + (bo ? bo->components().size() + 1 : 0);
  if (stamp == s.listenerStamp) return;
  s.listenerStamp = stamp;
  std::uint32_t mask = 0;
  for (const auto& comp : o.components()) mask |= comp->type().callbacks;
  if (bo)
    for (const auto& comp : bo->components()) mask |= comp->type().callbacks;
  s.wantsTriggers = mask & kTriggerEvents;
  s.wantsCollisions = mask & kCollisionEvents;
  s.wantsTriggerStays = mask & kTriggerStay;
  s.wantsCollisionStays = mask & kCollisionStay;
}

// Contacts are read after the solver has changed the velocities, so a dynamic body gives the value
// saved before the step. A kinematic body gives its own velocity, and a collider without a body
// counts as at rest.
glm::vec3 velocityBefore(const Collider& c) {
  const RigidBody* b = c.physicsState().body;
  if (!b) return glm::vec3(0);
  return b->isKinematic ? b->velocity() : b->physicsState().previousVelocity;
}

}  // namespace

// Room for a busy level from the start, so that a truck meeting a new volume or a crate
// mid-level does not have to grow the buffers in that step.
ContactEvents::ContactEvents(World& app) : app_(&app) {
  constexpr std::size_t kPairs = 256, kPoints = 1024;
  for (auto* v : {&previous_, &current_, &scratchPairs_}) v->reserve(kPairs);
  for (auto* v : {&previousPoints_, &currentPoints_, &scratchPoints_}) v->reserve(kPoints);
  scratch_.reserve(64);
  owed_.reserve(32);
  owedDelivering_.reserve(32);
}

// --- collecting ------------------------------------------------------------------------------

void ContactEvents::gather(std::vector<Pair>& into, std::vector<RawPoint>& points,
                           btDispatcher& d) {
  const int manifolds = d.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    // Bullet keeps a manifold while the bounds of two objects overlap, so an empty one means near
    // but not touching.
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const bool trigger = isTriggerObject(o0) || isTriggerObject(o1);
    if (trigger) {
      // Overlap means real penetration, not Bullet's speculative points a little apart.
      bool overlapping = false;
      for (int k = 0; k < n && !overlapping; ++k)
        overlapping = m->getContactPoint(k).getDistance() < 0;
      if (!overlapping) continue;
    }
    const btManifoldPoint& first = m->getContactPoint(0);
    Pair p;
    bool swap = false;
    // The pair records where its points will start, so it has to be opened before they are pushed;
    // a refused pair adds no points.
    if (!open(p, colliderOf(o0, first.m_index0), colliderOf(o1, first.m_index1), trigger,
              static_cast<std::uint32_t>(points.size()), swap))
      continue;
    if (!trigger) {
      const float sign = swap ? -1.0f : 1.0f;  // Bullet's normal points from body 1 to body 0
      for (int k = 0; k < n; ++k) {
        const btManifoldPoint& cp = m->getContactPoint(k);
        const glm::vec3 normal = toGlm(cp.m_normalWorldOnB) * sign;
        points.push_back(
            {(toGlm(cp.getPositionWorldOnA()) + toGlm(cp.getPositionWorldOnB())) * 0.5f, normal,
             cp.getDistance()});
        // The normal has already been turned towards the pair's a, so the push along it is the
        // impulse on a whichever body Bullet listed first.
        p.impulseOnA += normal * cp.getAppliedImpulse();
        ++p.pointCount;
      }
    }
    into.push_back(p);
  }
}

// A pair of two colliders, the older first so that their order never depends on Bullet's;
// false when either has left the world or neither side listens.
bool ContactEvents::open(Pair& p, Collider* a, Collider* b, bool trigger, std::uint32_t firstPoint,
                         bool& swapped) {
  if (!a || !b || a == b || !a->inWorld() || !b->inWorld()) return false;
  refreshListeners(*a);
  refreshListeners(*b);
  const auto& sa = a->physicsState();
  const auto& sb = b->physicsState();
  if (trigger ? !(sa.wantsTriggers || sb.wantsTriggers)
              : !(sa.wantsCollisions || sb.wantsCollisions))
    return false;
  swapped = sb.id < sa.id;
  p.a = swapped ? b : a;
  p.b = swapped ? a : b;
  const std::uint64_t lo = std::min(sa.id, sb.id), hi = std::max(sa.id, sb.id);
  // Ids 7 and 3 give lo 3 and hi 7, so the key holds 3 in its upper half and 7 in its lower, the
  // same whichever collider came first. Ids have to fit in 32 bits for different pairs to keep
  // different keys.
  p.key = (lo << 32) | hi;
  p.trigger = trigger;
  p.firstPoint = firstPoint;
  p.pointCount = 0;
  p.impulseOnA = glm::vec3(0);
  p.velocityA = velocityBefore(*p.a);
  p.velocityB = velocityBefore(*p.b);
  return true;
}

// Works in the scratch buffers first, because pairs arrive in Bullet's order and one pair may be
// spread over several manifolds. previous_ is left alone, so that deliver can compare it with the
// new current_.
void ContactEvents::collect(btDispatcher& dispatcher, const std::vector<HeldContact>& held) {
  scratchPairs_.clear();
  scratchPoints_.clear();
  gather(scratchPairs_, scratchPoints_, dispatcher);
  for (const HeldContact& h : held) {
    Pair p;
    bool swap = false;
    if (!open(p, h.a, h.b, false, static_cast<std::uint32_t>(scratchPoints_.size()), swap))
      continue;
    // The held normal and impulse are given for h.a; when h.b is the older collider it becomes the
    // pair's a, and both have to flip with it.
    const float sign = swap ? -1.0f : 1.0f;
    for (int k = 0; k < h.count; ++k) {
      scratchPoints_.push_back({h.points[k], h.normalOnA * sign, h.separation[k]});
      ++p.pointCount;
    }
    p.impulseOnA = h.impulseOnA * sign;
    scratchPairs_.push_back(p);
  }
  // Gather order breaks ties (firstPoint grows with it), which keeps the result of a stable
  // sort without the temporary buffer std::stable_sort allocates on every step.
  std::sort(scratchPairs_.begin(), scratchPairs_.end(), [](const Pair& x, const Pair& y) {
    return x.key != y.key ? x.key < y.key : x.firstPoint < y.firstPoint;
  });
  // One entry per collider pair; a pair seen in several manifolds gets all their points.
  current_.clear();
  currentPoints_.clear();
  for (size_t i = 0; i < scratchPairs_.size();) {
    size_t j = i;
    // The first entry lends its colliders, trigger flag and velocities, while points and impulse
    // start from nothing and add up over the run. Two manifolds of 4 and 2 points with one key
    // become one pair with 6 points in a row.
    Pair merged = scratchPairs_[i];
    merged.firstPoint = static_cast<std::uint32_t>(currentPoints_.size());
    merged.pointCount = 0;
    merged.impulseOnA = glm::vec3(0);
    for (; j < scratchPairs_.size() && scratchPairs_[j].key == merged.key; ++j) {
      const Pair& p = scratchPairs_[j];
      for (std::uint32_t k = 0; k < p.pointCount; ++k)
        currentPoints_.push_back(scratchPoints_[p.firstPoint + k]);
      merged.pointCount += p.pointCount;
      merged.impulseOnA += p.impulseOnA;
    }
    current_.push_back(merged);
    i = j;
  }
}

// --- delivering ------------------------------------------------------------------------------

void ContactEvents::sendTo(Collider& self, Collider& other, bool trigger, Phase phase,
                           const Collision* col) {
  if (!self.inWorld()) return;
  const std::uint32_t want = trigger ? kTriggerEvents : kCollisionEvents;
  auto callOn = [&](SceneObject& o) {
    // The size and the element are read anew each round, since a callback may add components to
    // the object while this loop runs.
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component& comp = *o.components()[i];
      // The flags kept on the collider only say that some component on the two objects listens, so
      // each one is checked here, together with whether it is active right now.
      if (!(comp.type().callbacks & want) || !comp.isActiveAndEnabled()) continue;
      Lifecycle& lc = app_->lifecycle();
      if (trigger) {
        switch (phase) {
          case Phase::Enter:
            lc.invoke(comp, "onTriggerEnter", [&](Component& x) { x.onTriggerEnter(other); });
            break;
          case Phase::Stay:
            lc.invoke(comp, "onTriggerStay", [&](Component& x) { x.onTriggerStay(other); });
            break;
          case Phase::Exit:
            lc.invoke(comp, "onTriggerExit", [&](Component& x) { x.onTriggerExit(other); });
            break;
        }
      } else {
        switch (phase) {
          case Phase::Enter:
            lc.invoke(comp, "onCollisionEnter", [&](Component& x) { x.onCollisionEnter(*col); });
            break;
          case Phase::Stay:
            lc.invoke(comp, "onCollisionStay", [&](Component& x) { x.onCollisionStay(*col); });
            break;
          case Phase::Exit:
            lc.invoke(comp, "onCollisionExit", [&](Component& x) { x.onCollisionExit(*col); });
            break;
        }
      }
    }
  };
  SceneObject& own = self.object();
  callOn(own);
  RigidBody* body = self.physicsState().body;
  // A body on the collider's own object has been served by the first call. The world check is
  // repeated because that call may have removed the collider.
  if (body && &body->object() != &own && self.inWorld()) callOn(body->object());
}

// Builds the collision as one side sees it. Normals and impulse are stored for a and negated for
// b; with a moving at (2,0,0) and b at rest, a reads (-2,0,0) and b reads (2,0,0). An exit has no
// contacts but still carries the velocities and impulse of the last step in which the pair
// touched.
void ContactEvents::sendCollision(const Pair& p, const std::vector<RawPoint>& points, bool toA,
                                  Phase phase) {
  Collider& self = toA ? *p.a : *p.b;
  Collider& other = toA ? *p.b : *p.a;
  // One buffer serves every call and the collision only points into it, so it is refilled for each
  // side.
  scratch_.clear();
  if (phase != Phase::Exit)
    for (std::uint32_t k = 0; k < p.pointCount; ++k) {
      const RawPoint& r = points[p.firstPoint + k];
      scratch_.push_back({r.point, toA ? r.normalOnA : -r.normalOnA, r.separation, &self, &other});
    }
  Collision col;
  col.collider = &other;
  col.rigidbody = other.physicsState().body;
  col.relativeVelocity = toA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
  col.impulse = toA ? p.impulseOnA : -p.impulseOnA;
  col.contacts = std::span<const ContactPoint>(scratch_.data(), scratch_.size());
  sendTo(self, other, false, phase, &col);
}

void ContactEvents::send(const Pair& p, const std::vector<RawPoint>& points, Phase phase) {
  if (!p.a->inWorld() || !p.b->inWorld()) return;
  // Stays come every step for every touching pair (a load on a trailer, a car on the
  // ground): a side whose components take no stay is not called at all.
  auto wants = [&](const Collider& c) {
    if (phase != Phase::Stay) return true;
    const auto& s = c.physicsState();
    return p.trigger ? s.wantsTriggerStays : s.wantsCollisionStays;
  };
  const bool toA = wants(*p.a), toB = wants(*p.b);
  if (p.trigger) {
    if (toA) sendTo(*p.a, *p.b, true, phase, nullptr);
    // The first side's callback may have removed either collider. Only a is checked here, as
    // sendTo checks its receiver itself; the collision branch checks both before it builds
    // anything.
    if (toB && p.a->inWorld()) sendTo(*p.b, *p.a, true, phase, nullptr);
  } else {
    if (toA) sendCollision(p, points, true, phase);
    if (toB && p.a->inWorld() && p.b->inWorld()) sendCollision(p, points, false, phase);
  }
}

void ContactEvents::deliver() {
  delivering_ = true;
  // The exits to send move to a list of their own, because a callback that removes a collider
  // makes colliderRemoved erase from owed_, which would upset a loop over it.
  owedDelivering_.swap(owed_);
  for (const OwedExit& e : owedDelivering_) {
    if (!e.receiver->inWorld()) continue;
    if (e.trigger) {
      sendTo(*e.receiver, *e.leaver, true, Phase::Exit, nullptr);
    } else {
      // The pair of a collider that left is already gone, so this exit names only the collider:
      // its body is null, its vectors are zero and it has no contacts.
      Collision col;
      col.collider = e.leaver;
      sendTo(*e.receiver, *e.leaver, false, Phase::Exit, &col);
    }
  }
  owedDelivering_.clear();

  // Both lists are sorted by key: walk them side by side.
  auto walk = [this](auto&& onPrevOnly, auto&& onCurOnly, auto&& onBoth) {
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
      if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
        onPrevOnly(previous_[i++]);
      } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
        onCurOnly(current_[j++]);
      } else {
        onBoth(current_[j++]);
        ++i;
      }
    }
  };
  auto none = [](const Pair&) {};
  // Three separate walks make every exit come before the first enter, and every enter before the
  // first stay. The lists stay unchanged meanwhile, since removals wait until delivering_ is
  // false.
  walk([this](const Pair& p) { send(p, previousPoints_, Phase::Exit); }, none, none);
  walk(
      none, [this](const Pair& p) { send(p, currentPoints_, Phase::Enter); }, none);
  walk(none, none, [this](const Pair& p) { send(p, currentPoints_, Phase::Stay); });

  delivering_ = false;
  // Swapping keeps the capacity of both buffers. It has to come before the purges below, which
  // search previous_ and so find the pairs of this step.
  previous_.swap(current_);
  previousPoints_.swap(currentPoints_);
  current_.clear();
  currentPoints_.clear();
  for (Collider* c : removedWhileDelivering_) purge(*c);
  removedWhileDelivering_.clear();
}

// --- colliders leaving ------------------------------------------------------------------------

void ContactEvents::colliderRemoved(Collider& c) {
  // A collider that has left gets no more exits itself, and its entries hold it as a bare pointer
  // that must not be followed later.
  owed_.erase(std::remove_if(owed_.begin(), owed_.end(),
                             [&](const OwedExit& e) { return e.receiver == &c; }),
              owed_.end());
  if (delivering_) {
    // Purging now would erase from previous_ while deliver is walking it.
    removedWhileDelivering_.push_back(&c);
    return;
  }
  purge(c);
}

void ContactEvents::purge(Collider& c) {
  // The leaver is kept alive until its partners have been told, even if it is destroyed.
  std::shared_ptr<Object> keep = c.weak_from_this().lock();
  // Without a shared owner to hold on to, the leaver cannot be handed to a later callback, so no
  // exit is owed and its object is not asked for.
  std::shared_ptr<Object> keepObject;
  if (keep) keepObject = c.object().weak_from_this().lock();
  for (const Pair& p : previous_) {
    if (p.a != &c && p.b != &c) continue;
    Collider* other = p.a == &c ? p.b : p.a;
    if (!keep || !other->inWorld()) continue;
    // The partner's components may have changed since the pair was collected, so its listener
    // flags are brought up to date before an exit is stored.
    refreshListeners(*other);
    const auto& so = other->physicsState();
    if (p.trigger ? !so.wantsTriggers : !so.wantsCollisions) continue;
    owed_.push_back({other, keep, keepObject, &c, p.trigger});
  }
  // Removal keeps the remaining pairs in key order, which the walk in deliver relies on. Their
  // points stay where they are, so each firstPoint remains valid.
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(),
                                 [&](const Pair& p) { return p.a == &c || p.b == &c; }),
                  previous_.end());
}

// Dropping the owed exits also releases the leavers and objects they kept alive.
void ContactEvents::clear() {
  previous_.clear();
  current_.clear();
  previousPoints_.clear();
  currentPoints_.clear();
  owed_.clear();
  owedDelivering_.clear();
  removedWhileDelivering_.clear();
}

}  // namespace zep
