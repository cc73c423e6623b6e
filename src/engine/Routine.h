#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Time.h"

namespace Veldane::Engine {

class Component;
class RoutineScheduler;

// Identifies a started routine; a stale handle (routine ended or stopped) is simply not running.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : uint8_t { None, Frame, Seconds, RealSeconds, Until, While, Child };

// A resumable routine: a coroutine returning Routine, started with Component::StartRoutine or
// awaited from another routine (`co_await Child();`).
class [[nodiscard]] Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // game logic throws nothing
        // Frames come from a pool of freed frames of the same size class: the board starts
        // several routines a move, and the heap would see every one of them.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        RoutineScheduler* scheduler = nullptr;
        uint64_t id = 0;
        WaitKind wait = WaitKind::None;
        int64_t readyPass = 0;   // first scheduler pass that may resume it
        int64_t waitFrame = 0;   // frame of suspension, for NextFrame
        double until = 0.0;      // clock value for the timed waits
        std::function<bool()> predicate;
        uint64_t childId = 0;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle Release() { return std::exchange(handle, {}); }
    bool valid() const { return static_cast<bool>(handle); }

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    // Runs this routine as a child of the awaiting one, with the same owner; the parent goes on
    // in the first pass after the child ended (at once if the child ends without waiting).
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// --- what a routine can wait for ---------------------------------------------------------------
struct WaitSeconds {  // scaled game time
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {  // ignores timeScale
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Goes on at once when the condition already holds; otherwise checked once per pass.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Runs routines in start order, once per frame after Update.
// Resume order: a started routine runs at once up to its first wait. In each pass, routines are
// visited in start order; a routine is resumed when its wait is over, but never in the pass in
// which it began that wait (so a routine resumes at most once a pass). A routine started during a
// pass is visited in that same pass only if its wait was already over, which it never is.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : clock(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(const Component* owner, Routine routine);
    void Stop(RoutineHandle handle);  // also stops its children
    void StopOwnedBy(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    void ResumeAll();
    size_t runningCount() const;

    // Used by the awaitables.
    const Time& time() const { return clock; }
    int64_t nextPass() const { return passCounter + 1; }
    uint64_t StartChild(Routine::Handle parent, Routine::Handle child);

private:
    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        const Component* owner;
        uint64_t parent;
        bool alive;
        bool running;
    };
    Entry* FindEntry(uint64_t id);
    const Entry* FindEntry(uint64_t id) const;
    uint64_t Register(const Component* owner, Routine::Handle handle, uint64_t parent);
    void RunStep(uint64_t id);  // resumes once and finishes the entry if it ended
    void Kill(uint64_t id);
    bool Ready(const Entry& e) const;
    void Compact();

    const Time& clock;
    std::vector<Entry> entries;  // start order
    uint64_t nextId = 1;
    int64_t passCounter = 0;
    int depth = 0;  // nesting of RunStep, so frames are never destroyed while they run
};

}  // namespace Veldane::Engine
