/*
 * Keeps the process-wide list of component types and passes a component's routine and timer calls
 * to the services of its object's World. ZEP_REGISTER fills the list during static initialisation;
 * lookups walk it in order. Calls that go through world() need an attached object, while
 * setEnabled() and isActiveAndEnabled() also work without one.
 */
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/world.h"

namespace zep {

const FieldDesc* ComponentType::findField(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

namespace {
// A function-local static is built on first use, so registrations from other source files find it
// ready whatever order they initialise in.
std::vector<const ComponentType*>& registry() {
  static std::vector<const ComponentType*> types;
  return types;
}
}  // namespace

bool ComponentRegistry::add(const ComponentType& type) {
  auto& r = registry();
  // Compares addresses, not names, so adding the same type twice keeps one entry.
  if (std::find(r.begin(), r.end(), &type) == r.end()) r.push_back(&type);
  return true;
}

const ComponentType* ComponentRegistry::find(std::string_view name) {
  for (const ComponentType* t : registry())
    if (t->name == name) return t;
  return nullptr;
}

const std::vector<const ComponentType*>& ComponentRegistry::all() { return registry(); }

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already changed when the lifecycle is told. Outside a scene only the flag changes
  // and no callback is due.
  if (object_ && object_->inScene()) world().lifecycle().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->inScene() && object_->activeInHierarchy() && !destroyed_;
}

RoutineId Component::startRoutine(Routine routine) {
  return world().routines().start(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) { world().routines().stop(id); }
void Component::stopAllRoutines() { world().routines().stopAll(*this); }

void Component::invokeRepeating(std::string name, std::function<void()> call, float delay,
                                float period) {
  world().timers().add(*this, std::move(name), std::move(call), delay, period);
}
void Component::invoke(std::string name, std::function<void()> call, float delay) {
  // Shares the repeating timers' path; a period of 0 makes it fire once.
  world().timers().add(*this, std::move(name), std::move(call), delay, 0);
}
void Component::cancelInvoke(std::string_view name) { world().timers().cancel(*this, name); }
void Component::cancelInvoke() { world().timers().cancelAll(*this); }
bool Component::isInvoking(std::string_view name) const {
  return world().timers().has(*this, name);
}

}  // namespace zep
