/*
 * Runs a button's stored calls when a press on it is released. Types register actions in one
 * shared table, keyed by type name and then action name. On waking, the button logs calls that
 * have no match there; a click looks the action up again and runs it. The object actions and
 * "enabled" are handled directly in run, without the table.
 */
#include "engine/ui/click_event.h"

#include <map>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace zep {
namespace {

using ActionTable = std::map<std::string, ClickAction, std::less<>>;

// A function-local static is built on first use, so static initialisers in other source files can
// register actions whatever order they run in.
std::map<std::string, ActionTable, std::less<>>& table() {
  static std::map<std::string, ActionTable, std::less<>> t;
  return t;
}

bool isBuiltIn(const ClickCall& c) {
  if (c.component.empty()) return c.method == "SetActive" || c.method == "LoadScene";
  return c.method == "enabled";
}

}  // namespace

// Registering the same type and name again replaces the earlier action. The constant result lets
// ZEP_CLICK_ACTION use the call to initialise a static bool.
bool ClickActions::add(const ComponentType& type, std::string name, ClickAction action) {
  table()[type.name][std::move(name)] = action;
  return true;
}

ClickAction ClickActions::find(std::string_view type, std::string_view name) {
  const auto& t = table();
  const auto byType = t.find(type);
  if (byType == t.end()) return nullptr;
  const auto byName = byType->second.find(name);
  return byName == byType->second.end() ? nullptr : byName->second;
}

void ClickCall::describe(FieldList<ClickCall>& f) {
  f.field("target", &ClickCall::target);
  f.field("component", &ClickCall::component);
  f.field("method", &ClickCall::method);
  f.field("argument", &ClickCall::argument);
}

ZEP_REGISTER(ClickEvent, "ClickEvent") {
  f.field("calls", &ClickEvent::calls);
  f.field("clicks", &ClickEvent::clicks);
}

void ClickEvent::awake() {
  for (const ClickCall& c : calls) {
    if (isBuiltIn(c)) continue;
    if (!c.component.empty() && !ComponentRegistry::find(c.component))
      world().log().write("ClickEvent on '" + object().path() + "': no component type '" +
                          c.component + "'");
    else if (!ClickActions::find(c.component, c.method))
      world().log().write("ClickEvent on '" + object().path() + "': " + c.component +
                          " has no action '" + c.method + "'");
  }
}

void ClickEvent::onPointerDown() { pressed_ = true; }

void ClickEvent::onPointerUp() {
  if (!pressed_) return;
  // Cleared before the calls run, so another release without a new press does nothing.
  pressed_ = false;
  click();
}

void ClickEvent::click() {
  ++clicks;
  for (const ClickCall& c : calls) run(c);
}

void ClickEvent::run(const ClickCall& call) {
  // Handled before the target is dereferenced, because loading a scene uses only the argument.
  if (call.component.empty() && call.method == "LoadScene") {
    world().loadScene(call.argument);
    return;
  }
  SceneObject& target = *call.target;
  // Only the exact text "true" switches on; "True", "1" or an empty argument switches off.
  const bool on = call.argument == "true";
  if (call.component.empty()) {
    if (call.method == "SetActive") target.setActive(on);
    return;
  }
  Component* c = target.getComponent(call.component);
  if (!c) throw MissingReference();  // the scene named a component its target lacks
  if (call.method == "enabled") {
    c->setEnabled(on);
    return;
  }
  if (ClickAction action = ClickActions::find(call.component, call.method)) action(*c);
}

}  // namespace zep
