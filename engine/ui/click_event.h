// ClickEvent: what a screen button does when it is clicked, as scene data. It sits on the
// object of a UiImage; a click is a press that began on the element (pointer down) and has
// ended (pointer up, wherever the finger lifts). Each click runs its calls in order; a call
// names a target object, a component type on it (empty: the object itself) and an action
// that type registered, with an optional text argument.
//
// Actions every scene can use: on an object, "SetActive" ("true"/"false") and "LoadScene"
// (the argument is the scene name); on any component, "enabled" ("true"/"false"). Types add
// their own, argument-free actions in their .cpp:
//   ZEP_CLICK_ACTION(UICont, "Equipment_A", &UICont::Equipment_A);
// Calls that name an unknown type or action are logged once when the button wakes and do
// nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace zep {

using ClickAction = void (*)(Component&);

class ClickActions {
 public:
  static bool add(const ComponentType& type, std::string name, ClickAction action);
  static ClickAction find(std::string_view type, std::string_view name);
};

struct ClickCall {
  Ref<SceneObject> target;
  std::string component;  // a component type's name, or empty for the object
  std::string method;
  std::string argument;
  static void describe(FieldList<ClickCall>& f);
};

class ClickEvent : public Component {
  ZEP_COMPONENT(ClickEvent)
 public:
  std::vector<ClickCall> calls;
  int clicks = 0;  // how many clicks it has run

  // Runs every call, as a click does.
  void click();

  void awake() override;
  void onPointerDown() override;
  void onPointerUp() override;

 private:
  void run(const ClickCall& call);
  bool pressed_ = false;
};

}  // namespace zep

#define ZEP_CLICK_ACTION(T, NAME, METHOD)                                   \
  [[maybe_unused]] static const bool ZEP_CAT(zep_click_action_, __LINE__) = \
      ::zep::ClickActions::add(T::staticType(), NAME,                       \
                               [](::zep::Component& c) { (static_cast<T&>(c).*(METHOD))(); })
