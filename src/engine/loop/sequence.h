#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace engine {

class SequenceScheduler;

// Names one running timed sequence; reads as not running once it ends or is stopped.
struct SequenceHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsSet() const { return generation != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

enum class WaitKind : uint8_t {
    None,
    Seconds,
    NextFrame,
    NextPhysicsStep,
    Sequence,
    SceneLoad,
    Tween,
    Condition
};

// What a suspended sequence waits for; filled by the awaitables, read by the scheduler.
struct SequenceWait {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
    uint64_t target = 0;
};

inline uint64_t PackId(uint32_t index, uint32_t generation) {
    return (static_cast<uint64_t>(index) << 32) | generation;
}

struct EndAwaiter;

// The return type of a timed sequence: a coroutine that belongs to one component and resumes
// after waits in scaled game time, frames or physics steps. Start it with
// Component::StartSequence; until then this object owns the suspended coroutine.
class [[nodiscard]] Sequence {
public:
    struct promise_type {
        SequenceScheduler* scheduler = nullptr;
        uint32_t slot = 0;
        SequenceWait wait;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Coroutine frames come from a recycling pool, so sequences started every few frames do
        // not touch the heap once the game has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* block, std::size_t size) noexcept;

        // `co_await Inner()` starts Inner on the same component and waits for its end.
        EndAwaiter await_transform(Sequence&& nested);
        template <class A>
        std::decay_t<A> await_transform(A&& awaitable) {
            return std::forward<A>(awaitable);
        }
    };
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&&) = delete;
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    CoroutineHandle Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(CoroutineHandle handle) : handle_(handle) {}
    CoroutineHandle handle_;
};

// Waits this many seconds of scaled game time; zero or less still waits until the next frame.
struct Seconds {
    explicit Seconds(float value) : seconds(value) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoroutineHandle h) const noexcept {
        h.promise().wait = {WaitKind::Seconds, seconds, 0};
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the frame callbacks.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoroutineHandle h) const noexcept {
        h.promise().wait = {WaitKind::NextFrame, 0.0f, 0};
    }
    void await_resume() const noexcept {}
};

// Resumes in the next physics step, after the physics world and the trigger callbacks.
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoroutineHandle h) const noexcept {
        h.promise().wait = {WaitKind::NextPhysicsStep, 0.0f, 0};
    }
    void await_resume() const noexcept {}
};

// Waits for something else to end: another sequence, a tween, a scene load. Does not suspend at
// all when it has already ended.
struct EndAwaiter {
    WaitKind kind;
    uint64_t target;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Sequence::CoroutineHandle h) const noexcept;
    void await_resume() const noexcept {}
};

// Something outside the loop that a sequence waits for (an HTTP request, say). The scheduler asks
// Ready() once a frame, with the frame waiters; the condition must live in the awaiting coroutine's
// frame (an awaiter does), so it exists for as long as the wait does.
class SequenceCondition {
public:
    virtual bool Ready() const = 0;

protected:
    ~SequenceCondition() = default;
    void SuspendOn(Sequence::CoroutineHandle h) const noexcept {
        h.promise().wait = {WaitKind::Condition, 0.0f, reinterpret_cast<uint64_t>(this)};
    }
};

inline EndAwaiter operator co_await(SequenceHandle handle) {
    return {WaitKind::Sequence, PackId(handle.index, handle.generation)};
}

}  // namespace engine
