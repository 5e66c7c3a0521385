// The field registry's vocabulary: what kind of value a designer-set field holds and how to
// reach it inside a component. A component type declares each field once (name + member);
// the scene loader, the runner's report and the tests all walk these descriptions.
//
// Supported C++ member types and their kinds:
//   bool, int, float, std::string, an enum with ZEP_ENUM names, glm::vec2, glm::vec3,
//   Color, Rect, Texture, Ref<SceneObject>, Ref<SomeComponent>, a record (a struct with a
//   static describe(FieldList<R>&)), std::optional<record>, std::vector<any of these>.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/texture.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace zep {

class Component;
class SceneObject;
struct ComponentType;

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Enum,
  Vec2,
  Vec3,
  Color,
  Rect,
  Texture,
  ObjectRef,
  ComponentRef,
  Record,
  Optional,
  Array
};

std::string_view fieldKindName(FieldKind kind);

struct FieldDesc;

// The largest length, in metres, a scene may give a size, a radius or a scale: far beyond
// any level, far below where single-precision physics breaks down.
inline constexpr double kLargestSceneSize = 1.0e6;

// How to read and write one C++ type of field through a type-erased address.
struct FieldType {
  FieldKind kind;
  // Enum: member names by value, and the value as an int.
  std::span<const std::string_view> enumNames;
  int (*getEnum)(const void*) = nullptr;
  void (*setEnum)(void*, int) = nullptr;
  // ComponentRef: the target's component type, and the reference as a plain pointer.
  const ComponentType& (*targetType)() = nullptr;
  Component* (*getComponent)(const void*) = nullptr;
  bool (*setComponent)(void*, Component*) = nullptr;  // false: not of the target type
  // Record: its fields (addresses relative to the record).
  const std::vector<FieldDesc>& (*recordFields)() = nullptr;
  // Optional record: presence and the value.
  bool (*has)(const void*) = nullptr;
  void* (*emplace)(void*) = nullptr;
  void (*clear)(void*) = nullptr;
  // Optional and Array: the element (or value) type.
  const FieldType& (*element)() = nullptr;
  // Array.
  size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, size_t) = nullptr;
  void* (*at)(void*, size_t) = nullptr;
  // Optional: address of the held value (nullptr when absent).
  void* (*value)(void*) = nullptr;
};

struct FieldDesc {
  std::string name;
  const FieldType* type = nullptr;
  std::function<void*(void* owner)> access;  // owner: the component or record itself
  // Numbers a file may not give the field (physically impossible ones, such as a negative
  // mass or a box of size 0): below `min`, or at it when `minExcluded`, or above `max`.
  // Checked in every component of a vector and every element of an array.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool minExcluded = false;
  bool limited() const {
    return min > -std::numeric_limits<double>::infinity() ||
           max < std::numeric_limits<double>::infinity();
  }
  void* in(void* owner) const { return access(owner); }
  const void* in(const void* owner) const { return access(const_cast<void*>(owner)); }
};

// Enumeration member names, declared once next to the enum with ZEP_ENUM.
template <class E>
struct EnumNames;

#define ZEP_ENUM(E, ...)                                              \
  template <>                                                         \
  struct zep::EnumNames<E> {                                          \
    static constexpr std::string_view list[] = {__VA_ARGS__};         \
    static std::span<const std::string_view> names() { return list; } \
  }

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class R>
class FieldList;

template <class M>
const FieldType& fieldTypeOf();

// Builds the field list of a component or record type C.
template <class C>
class FieldList {
 public:
  // `member` may belong to a base class of C (fields inherited from an engine base).
  template <class M, class B>
  requires std::is_base_of_v<B, C> FieldList& field(std::string name, M B::*member) {
    FieldDesc d;
    d.name = std::move(name);
    d.type = &fieldTypeOf<M>();
    d.access = [member](void* owner) -> void* { return &(static_cast<C*>(owner)->*member); };
    fields_.push_back(std::move(d));
    return *this;
  }
  // One element of a fixed-size array member, declared as a field of its own
  // (a game class with levelReached1 … levelReached21 keeps them in one array).
  template <class M, size_t N>
  FieldList& fieldAt(std::string name, std::array<M, N> C::*member, size_t index) {
    FieldDesc d;
    d.name = std::move(name);
    d.type = &fieldTypeOf<M>();
    d.access = [member, index](void* owner) -> void* {
      return &(static_cast<C*>(owner)->*member)[index];
    };
    fields_.push_back(std::move(d));
    return *this;
  }
  // Limits on the field declared last (FieldDesc::min and max).
  FieldList& atLeast(double v) {
    fields_.back().min = v;
    fields_.back().minExcluded = false;
    return *this;
  }
  FieldList& above(double v) {
    fields_.back().min = v;
    fields_.back().minExcluded = true;
    return *this;
  }
  FieldList& atMost(double v) {
    fields_.back().max = v;
    return *this;
  }
  // A size or a radius: more than 0, at most kLargestSceneSize.
  FieldList& length() { return above(0).atMost(kLargestSceneSize); }
  std::vector<FieldDesc>& fields() { return fields_; }

 private:
  std::vector<FieldDesc> fields_;
};

template <class R>
const std::vector<FieldDesc>& recordFieldsOf() {
  static const std::vector<FieldDesc> fields = [] {
    FieldList<R> list;
    R::describe(list);
    return std::move(list.fields());
  }();
  return fields;
}

template <class M>
const FieldType& fieldTypeOf() {
  static const FieldType type = [] {
    FieldType t{};
    if constexpr (std::is_same_v<M, bool>)
      t.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<M, int>)
      t.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>)
      t.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<M, std::string>)
      t.kind = FieldKind::String;
    else if constexpr (std::is_enum_v<M>) {
      t.kind = FieldKind::Enum;
      t.enumNames = EnumNames<M>::names();
      t.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const M*>(p)); };
      t.setEnum = [](void* p, int v) { *static_cast<M*>(p) = static_cast<M>(v); };
    } else if constexpr (std::is_same_v<M, glm::vec2>)
      t.kind = FieldKind::Vec2;
    else if constexpr (std::is_same_v<M, glm::vec3>)
      t.kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<M, Color>)
      t.kind = FieldKind::Color;
    else if constexpr (std::is_same_v<M, Rect>)
      t.kind = FieldKind::Rect;
    else if constexpr (std::is_same_v<M, Texture>)
      t.kind = FieldKind::Texture;
    else if constexpr (std::is_same_v<M, Ref<SceneObject>>)
      t.kind = FieldKind::ObjectRef;
    else if constexpr (IsRef<M>::value) {
      using Target = typename IsRef<M>::Target;
      t.kind = FieldKind::ComponentRef;
      t.targetType = []() -> const ComponentType& { return Target::staticType(); };
      t.getComponent = [](const void* p) -> Component* {
        return static_cast<const M*>(p)->tryGet();
      };
      t.setComponent = [](void* p, Component* c) {
        auto* target = dynamic_cast<Target*>(c);
        if (c && !target) return false;
        static_cast<M*>(p)->reset(target);
        return true;
      };
    } else if constexpr (IsVector<M>::value) {
      using E = typename M::value_type;
      t.kind = FieldKind::Array;
      t.element = []() -> const FieldType& { return fieldTypeOf<E>(); };
      t.size = [](const void* p) { return static_cast<const M*>(p)->size(); };
      t.resize = [](void* p, size_t n) { static_cast<M*>(p)->resize(n); };
      t.at = [](void* p, size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
    } else if constexpr (IsOptional<M>::value) {
      using E = typename M::value_type;
      t.kind = FieldKind::Optional;
      t.element = []() -> const FieldType& { return fieldTypeOf<E>(); };
      t.has = [](const void* p) { return static_cast<const M*>(p)->has_value(); };
      t.emplace = [](void* p) -> void* { return &static_cast<M*>(p)->emplace(); };
      t.clear = [](void* p) { static_cast<M*>(p)->reset(); };
      t.value = [](void* p) -> void* {
        auto* o = static_cast<M*>(p);
        return o->has_value() ? &**o : nullptr;
      };
    } else {
      static_assert(std::is_class_v<M>, "unsupported field type");
      t.kind = FieldKind::Record;
      t.recordFields = &recordFieldsOf<M>;
    }
    return t;
  }();
  return type;
}

// Component-level reference to a static field of the game that lives for one app run.
struct StaticDesc {
  std::string name;                 // "Class.field"
  const FieldType* type = nullptr;  // nullptr: not in the report (addUnreported)
  void* address = nullptr;
  std::function<void()> reset;  // back to the value it had when the program started
};

// Game statics register once (ZEP_STATIC in a .cpp); every new App resets them all.
class StaticRegistry {
 public:
  template <class M>
  static bool add(std::string name, M* address) {
    StaticDesc d;
    d.name = std::move(name);
    d.type = &fieldTypeOf<M>();
    d.address = address;
    d.reset = [address, initial = *address] { *address = initial; };
    all().push_back(std::move(d));
    return true;
  }
  // A value the report cannot show (a pointer to a service): reset per App all the same.
  template <class M>
  static bool addUnreported(std::string name, M* address) {
    StaticDesc d;
    d.name = std::move(name);
    d.address = address;
    d.reset = [address, initial = *address] { *address = initial; };
    all().push_back(std::move(d));
    return true;
  }
  static std::vector<StaticDesc>& all();
  static void resetAll();
};

#define ZEP_CAT_(a, b) a##b
#define ZEP_CAT(a, b) ZEP_CAT_(a, b)
// Registers a game static for the report and the per-App reset: ZEP_STATIC(LevelManager, gameEnded)
#define ZEP_STATIC(Class, member)                                        \
  [[maybe_unused]] static const bool ZEP_CAT(zep_static_, __COUNTER__) = \
      ::zep::StaticRegistry::add(#Class "." #member, &Class::member)
// Same with an explicit report name, for statics in namespaces: ZEP_STATIC_NAMED("A.b", &ns::A::b)
#define ZEP_STATIC_NAMED(name, address)                                  \
  [[maybe_unused]] static const bool ZEP_CAT(zep_static_, __COUNTER__) = \
      ::zep::StaticRegistry::add(name, address)

}  // namespace zep
