// Base of everything a reference can point at (scene objects and components), and `Ref<T>`,
// the handle game code keeps to them. A handle knows when its target has gone: using it
// then behaves exactly like using a reference the scene left empty — it throws
// `MissingReference`, which the callback dispatcher catches and logs (see lifecycle.h).
#pragma once

#include <exception>
#include <memory>
#include <string>

namespace zep {

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  Object() = default;
  Object(const Object&) : std::enable_shared_from_this<Object>() {}
  Object& operator=(const Object&) { return *this; }
};

// Thrown by an access through an empty or dead reference. Stops the callback at that step.
class MissingReference : public std::exception {
 public:
  const char* what() const noexcept override { return "an empty reference was used"; }
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : ptr_(other.weak()) {}

  void reset(T* target = nullptr) {
    if (!target) {
      ptr_.reset();
      return;
    }
    ptr_ = std::shared_ptr<T>(target->shared_from_this(), target);
  }

  // Access; throws MissingReference when empty or when the target has been destroyed.
  T* get() const {
    T* p = tryGet();
    if (!p) throw MissingReference();
    return p;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  // The target or nullptr; for the few places where the game's own rules test a reference.
  T* tryGet() const noexcept {
    // Targets are owned by the scene and only released at the end of a frame, so the
    // pointer stays valid for the rest of the callback even though the lock is dropped.
    return ptr_.expired() ? nullptr : ptr_.lock().get();
  }
  bool present() const noexcept { return !ptr_.expired(); }
  explicit operator bool() const noexcept { return present(); }
  bool operator==(const Ref& o) const noexcept { return tryGet() == o.tryGet(); }
  bool operator==(const T* p) const noexcept { return tryGet() == p; }

  const std::weak_ptr<T>& weak() const { return ptr_; }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace zep
