// Delayed routines as C++20 coroutines. A routine belongs to a component:
//
//   zep::Routine Spinner::blink() {
//     co_await zep::WaitSeconds{0.5f};   // game time; held while the time scale is 0
//     co_await zep::NextFrame{};         // resumes after next frame's update
//     co_await zep::EndOfFrame{};        // resumes after this frame's GUI
//   }
//   startRoutine(blink());               // runs at once up to its first wait
//
// A routine ends when it returns, when its component's object is deactivated or destroyed,
// when it is stopped by id or with all of its component's routines. An empty reference
// used inside a routine ends that routine (logged like any callback).
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace zep {

class Component;
class RoutineFramePool;
class RoutineScheduler;

using RoutineId = std::uint64_t;

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    RoutineId id = 0;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // The frames of a component's member routines come from its world's pool of recycled
    // blocks (routine_frames.h), so a component that starts a routine every step (a
    // delayed action per physics step) allocates only until the pool has warmed up. Any
    // other routine's frame comes from the heap.
    template <class Self, class... Args>
    requires std::is_base_of_v<Component, std::remove_cvref_t<Self>>
    static void* operator new(std::size_t size, Self& self, Args&...) {
      return allocate(size, poolOf(self));
    }
    static void* operator new(std::size_t size) { return allocate(size, nullptr); }
    static void operator delete(void* frame, std::size_t size) noexcept;
    static RoutineFramePool* poolOf(const Component& owner);
    static void* allocate(std::size_t size, RoutineFramePool* pool);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

enum class WaitKind { Seconds, NextFrame, EndOfFrame };

struct RoutineWait {
  WaitKind kind;
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitSeconds : RoutineWait {
  explicit WaitSeconds(float s) : RoutineWait{WaitKind::Seconds, s} {}
};
struct NextFrame : RoutineWait {
  NextFrame() : RoutineWait{WaitKind::NextFrame, 0} {}
};
struct EndOfFrame : RoutineWait {
  EndOfFrame() : RoutineWait{WaitKind::EndOfFrame, 0} {}
};

}  // namespace zep
