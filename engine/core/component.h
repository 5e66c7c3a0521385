// Components: the pieces of behaviour and data that hang on scene objects. Every component
// type, engine or game, is registered once with its name and its designer-set fields:
//
//   class Spinner : public zep::Behaviour {
//     ZEP_COMPONENT(Spinner)
//    public:
//     float speed = 90;
//     void update() override;
//   };
//   ZEP_REGISTER(Spinner, "Spinner") { f.field("speed", &Spinner::speed); }   // in the .cpp
//
// The engine calls only the callbacks a type overrides (found when the type is registered),
// so an object with no update costs nothing per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace zep {

class World;
class Collider;
class Gui;
class SceneObject;
class Transform;
struct Collision;

enum CallbackBit : std::uint32_t {
  kAwake = 1u << 0,
  kOnEnable = 1u << 1,
  kStart = 1u << 2,
  kFixedUpdate = 1u << 3,
  kUpdate = 1u << 4,
  kLateUpdate = 1u << 5,
  kOnGui = 1u << 6,
  kOnDisable = 1u << 7,
  kOnDestroy = 1u << 8,
  kTriggerEvents = 1u << 9,
  kCollisionEvents = 1u << 10,
  kPointerEvents = 1u << 11,
  kAnimatorIk = 1u << 12,
  // Set besides the event bits above when the type takes the every-step callbacks, so the
  // physics can skip building stays that nobody reads.
  kTriggerStay = 1u << 13,
  kCollisionStay = 1u << 14,
};

struct ComponentType {
  std::string name;
  std::uint32_t callbacks = 0;
  std::shared_ptr<Component> (*create)() = nullptr;
  std::shared_ptr<Component> (*clone)(const Component&) = nullptr;
  void* (*self)(Component&) = nullptr;  // the address its fields are measured from
  std::vector<FieldDesc> fields;
  const FieldDesc* findField(std::string_view name) const;
};

class ComponentRegistry {
 public:
  static bool add(const ComponentType& type);
  static const ComponentType* find(std::string_view name);
  static const std::vector<const ComponentType*>& all();
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  virtual const ComponentType& type() const = 0;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  // The world of its object (code above the core finds its App with appOf).
  World& world() const;

  // Enabled flag: a disabled component's per-frame callbacks stop; onDisable/onEnable fire
  // when this changes while its object is active in the scene.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, and its object active in a live scene.
  bool isActiveAndEnabled() const;

  // Lifecycle and frame callbacks; override what the component needs.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onGui(Gui&) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onPointerDown() {}
  virtual void onPointerUp() {}
  virtual void onAnimatorIk(int /*layer*/) {}

  // Delayed routines (see routine.h): run at once up to the first wait.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Repeating timers on scaled time: `name` identifies the timer for cancelInvoke.
  void invokeRepeating(std::string name, std::function<void()> call, float delay, float period);
  void invoke(std::string name, std::function<void()> call, float delay);  // once
  void cancelInvoke(std::string_view name);
  void cancelInvoke();  // all of this component's timers
  bool isInvoking(std::string_view name) const;

 private:
  friend class SceneObject;
  friend class Lifecycle;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable ran and onDisable has not: it sits in the frame lists
  bool missingLogged_ = false;
  bool unknownErrorLogged_ = false;
  bool destroyed_ = false;
  friend class Dispatch;
  friend struct Routine::promise_type;  // finds the pool of its world for a routine frame
};

// Game behaviours derive from this; it adds nothing but the name the game's design uses.
class Behaviour : public Component {};

template <class T>
constexpr std::uint32_t callbackMaskOf() {
  std::uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::awake), decltype(&Component::awake)>) m |= kAwake;
  if constexpr (!std::is_same_v<decltype(&T::onEnable), decltype(&Component::onEnable)>)
    m |= kOnEnable;
  if constexpr (!std::is_same_v<decltype(&T::start), decltype(&Component::start)>) m |= kStart;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), decltype(&Component::fixedUpdate)>)
    m |= kFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::update), decltype(&Component::update)>) m |= kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), decltype(&Component::lateUpdate)>)
    m |= kLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onGui), decltype(&Component::onGui)>) m |= kOnGui;
  if constexpr (!std::is_same_v<decltype(&T::onDisable), decltype(&Component::onDisable)>)
    m |= kOnDisable;
  if constexpr (!std::is_same_v<decltype(&T::onDestroy), decltype(&Component::onDestroy)>)
    m |= kOnDestroy;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter),
                                decltype(&Component::onTriggerEnter)> ||
                !std::is_same_v<decltype(&T::onTriggerStay), decltype(&Component::onTriggerStay)> ||
                !std::is_same_v<decltype(&T::onTriggerExit), decltype(&Component::onTriggerExit)>)
    m |= kTriggerEvents;
  if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter),
                                decltype(&Component::onCollisionEnter)> ||
                !std::is_same_v<decltype(&T::onCollisionStay),
                                decltype(&Component::onCollisionStay)> ||
                !std::is_same_v<decltype(&T::onCollisionExit),
                                decltype(&Component::onCollisionExit)>)
    m |= kCollisionEvents;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), decltype(&Component::onTriggerStay)>)
    m |= kTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::onCollisionStay),
                                decltype(&Component::onCollisionStay)>)
    m |= kCollisionStay;
  if constexpr (!std::is_same_v<decltype(&T::onPointerDown), decltype(&Component::onPointerDown)> ||
                !std::is_same_v<decltype(&T::onPointerUp), decltype(&Component::onPointerUp)>)
    m |= kPointerEvents;
  if constexpr (!std::is_same_v<decltype(&T::onAnimatorIk), decltype(&Component::onAnimatorIk)>)
    m |= kAnimatorIk;
  return m;
}

template <class T>
ComponentType makeComponentType(std::string name, void (*describe)(FieldList<T>&)) {
  ComponentType t;
  t.name = std::move(name);
  t.callbacks = callbackMaskOf<T>();
  if constexpr (std::is_default_constructible_v<T>)
    t.create = []() -> std::shared_ptr<Component> { return std::make_shared<T>(); };
  if constexpr (std::is_copy_constructible_v<T>)
    t.clone = [](const Component& c) -> std::shared_ptr<Component> {
      return std::make_shared<T>(static_cast<const T&>(c));
    };
  t.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
  FieldList<T> list;
  if (describe) describe(list);
  t.fields = std::move(list.fields());
  return t;
}

// Inside the class body: declares the type accessors.
#define ZEP_COMPONENT(T)                                                     \
 public:                                                                     \
  static const ::zep::ComponentType& staticType();                           \
  const ::zep::ComponentType& type() const override { return staticType(); } \
                                                                             \
 private:

// In the .cpp, followed by a block that declares the fields with `f.field(name, &T::member)`.
#define ZEP_REGISTER(T, NAME)                                                 \
  static void ZEP_CAT(zep_describe_, __LINE__)(::zep::FieldList<T> & f);      \
  const ::zep::ComponentType& T::staticType() {                               \
    static const ::zep::ComponentType t =                                     \
        ::zep::makeComponentType<T>(NAME, &ZEP_CAT(zep_describe_, __LINE__)); \
    return t;                                                                 \
  }                                                                           \
  [[maybe_unused]] static const bool ZEP_CAT(zep_registered_, __LINE__) =     \
      ::zep::ComponentRegistry::add(T::staticType());                         \
  static void ZEP_CAT(zep_describe_, __LINE__)([[maybe_unused]] ::zep::FieldList<T> & f)

}  // namespace zep
