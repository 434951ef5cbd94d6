#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace brawlnova {

class Engine;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, EndOfFrame, GameTime, RealTime, Until };
  Kind kind = Kind::None;
  long long frame = 0;     // frame count when the wait began
  bool fromEndOfFrame = false;
  double until = 0;        // clock value to reach (game or real time)
  std::function<bool()> predicate;

  static RoutineWait Of(Kind kind) {
    RoutineWait wait;
    wait.kind = kind;
    return wait;
  }
};

// A routine: a C++20 coroutine run frame by frame by the engine on behalf of the
// component that started it. It is lazy; Component::StartRoutine runs it up to its
// first wait, and it ends with its owner. A routine may co_await another routine,
// which then runs to its end before the caller continues.
class Routine {
 public:
  struct promise_type {
    Engine* engine = nullptr;
    RoutineWait wait;
    std::coroutine_handle<promise_type> child;
    std::coroutine_handle<promise_type> parent;
#if BRAWLNOVA_ROUTINE_TRAMPOLINE
    bool parentSuspended = false;  // the parent waits suspended for this routine's end
#endif

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
#if BRAWLNOVA_ROUTINE_TRAMPOLINE
      // Without tail calls: a parent that went on waiting is resumed by a plain
      // call; one still inside its co_await (the routine ended at once) carries on by itself.
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto parent = h.promise().parent;
        if (!parent) return;
        parent.promise().child = {};
        if (h.promise().parentSuspended) parent.resume();
      }
#else
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto parent = h.promise().parent;
        if (parent) {
          parent.promise().child = {};
          return parent;
        }
        return std::noop_coroutine();
      }
#endif
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it inside the caller.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
#if BRAWLNOVA_ROUTINE_TRAMPOLINE
  // Runs the routine up to its first wait; the caller suspends only if it has not ended.
  bool await_suspend(Handle caller) noexcept {
    handle_.promise().engine = caller.promise().engine;
    handle_.promise().parent = caller;
    caller.promise().child = handle_;
    handle_.resume();
    if (handle_.done()) return false;
    handle_.promise().parentSuspended = true;
    return true;
  }
#else
  std::coroutine_handle<> await_suspend(Handle caller) noexcept {
    handle_.promise().engine = caller.promise().engine;
    handle_.promise().parent = caller;
    caller.promise().child = handle_;
    return handle_;
  }
#endif
  void await_resume() noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace routine_detail {
// Records a wait on the suspended routine; the engine decides when it is over.
void BeginWait(Routine::promise_type& promise, RoutineWait wait);
double GameTimeOf(const Routine::promise_type& promise);
double RealTimeOf(const Routine::promise_type& promise);
}  // namespace routine_detail

// Resume at the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::BeginWait(h.promise(), RoutineWait::Of(RoutineWait::Kind::NextFrame));
  }
  void await_resume() const noexcept {}
};

// Resume at the end of this frame, after the routines and before destruction.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    routine_detail::BeginWait(h.promise(), RoutineWait::Of(RoutineWait::Kind::EndOfFrame));
  }
  void await_resume() const noexcept {}
};

// Resume once the given seconds of game time (scaled) have passed; never before the next frame.
struct Seconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    RoutineWait wait = RoutineWait::Of(RoutineWait::Kind::GameTime);
    wait.until = routine_detail::GameTimeOf(h.promise()) + seconds;
    routine_detail::BeginWait(h.promise(), std::move(wait));
  }
  void await_resume() const noexcept {}
};

// Resume once the given seconds of real time have passed; never before the next frame.
struct RealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    RoutineWait wait = RoutineWait::Of(RoutineWait::Kind::RealTime);
    wait.until = routine_detail::RealTimeOf(h.promise()) + seconds;
    routine_detail::BeginWait(h.promise(), std::move(wait));
  }
  void await_resume() const noexcept {}
};

// Resume at the first routine phase, from the next frame on, at which the predicate holds.
struct Until {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    RoutineWait wait = RoutineWait::Of(RoutineWait::Kind::Until);
    wait.predicate = predicate;
    routine_detail::BeginWait(h.promise(), std::move(wait));
  }
  void await_resume() const noexcept {}
};

}  // namespace brawlnova
