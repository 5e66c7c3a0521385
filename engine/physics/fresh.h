// `Fresh<T>`: runtime state that a copy of its component must not share. Components are
// copied when a template is instantiated; the copy gets the designer's field values and a
// default-constructed T, so it builds its own physics objects when it enters the world.
#pragma once

namespace zep {

template <class T>
struct Fresh : T {
  Fresh() = default;
  Fresh(const Fresh&) : T() {}
  Fresh& operator=(const Fresh&) { return *this; }
};

}  // namespace zep
