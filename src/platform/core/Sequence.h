#pragma once
// Timed sequences: coroutines owned by a component.
//
//   Sequence Door::open() {
//       co_await wait(1.5f);          // game time; stands still at time scale 0
//       co_await wait_real(0.5f);     // real time
//       co_await next_frame();
//       co_await wait_until([this] { return ready; });
//   }
//   ...  start_sequence(open());
//
// The engine resumes sequences once per frame, after the delayed calls. A sequence ends, without
// running its rest, when its component is deactivated or destroyed. Never write a capturing lambda
// as a coroutine (its captures die with the lambda); make the sequence a member function instead.
#include <coroutine>
#include <cstddef>
#include <functional>
#include <utility>

namespace tf {

class Component;

enum class WaitKind { none, game_time, real_time, next_frame, condition };

class Sequence {
public:
    struct promise_type {
        // Declared on purpose: an aggregate promise would be initialised from the coroutine's arguments.
        promise_type() {}
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from a pool of their own (free lists by size, carved from a fixed block
        // that needs no heap), so a stunt, a ride or a celebration starts in play without the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        WaitKind wait = WaitKind::none;
        double until = 0.0;                 // clock value to reach (game or real)
        unsigned long long not_before = 0;  // earliest frame to resume in
        std::function<bool()> condition;
        Component* owner = nullptr;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Awaitables. Each records in the promise what the scheduler waits for.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

// t seconds of game time; t <= 0 still waits until the next frame.
inline WaitAwaiter wait(double seconds) { return {WaitKind::game_time, seconds, {}}; }
inline WaitAwaiter wait_real(double seconds) { return {WaitKind::real_time, seconds, {}}; }
inline WaitAwaiter next_frame() { return {WaitKind::next_frame, 0.0, {}}; }
inline WaitAwaiter wait_until(std::function<bool()> condition) { return {WaitKind::condition, 0.0, std::move(condition)}; }

}  // namespace tf
