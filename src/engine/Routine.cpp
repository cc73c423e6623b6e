/*
 * Runs coroutines step by step under a scheduler. Starting a routine, or awaiting a child,
 * registers its frame as an entry and runs the first step at once; an awaiter then records in the
 * promise what to wait for, and ResumeAll resumes the entries whose wait is over. Kill marks an
 * entry dead and frees its frame, or leaves the freeing to RunStep if that frame is running.
 * Compact erases dead entries and must not run during a step, because RunStep finds its entry
 * again by index.
 */
#include "engine/Routine.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cassert>

namespace Veldane::Engine {

#if defined(__SANITIZE_ADDRESS__)
#define VELDANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELDANE_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef VELDANE_ADDRESS_SANITIZER
#define VELDANE_ADDRESS_SANITIZER 0
#endif

namespace {
// Allows for rounding in summed frame times: ten steps of 0.1 add up to slightly less than 1 in
// doubles, yet should satisfy a wait of 1 second.
constexpr double kTimeEpsilon = 1e-6;

// Freed routine frames by size class (64-byte steps), linked through their first bytes. Frames
// are made and freed on the thread that runs the routines, so each thread keeps its own lists.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 64;  // frames up to 4 KiB are pooled; larger go to the heap
struct FreeFrame {
    FreeFrame* next;
};
thread_local FreeFrame* freeFrames[kFrameClasses] = {};

std::size_t FrameClass(std::size_t size) {
#if VELDANE_ADDRESS_SANITIZER
    (void)size;
    return kFrameClasses;  // under the address sanitizer every frame is the heap's, so a stale one is caught
#else
    // Rounds up to whole steps: 100 bytes give class 2, a block of 128 bytes shared by sizes 65 to
    // 128.
    return (size + kFrameStep - 1) / kFrameStep;
#endif
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* f = freeFrames[c]) {
        freeFrames[c] = f->next;
        return f;
    }
    // Allocates the full class size, because the block may later serve a larger frame of the same
    // class.
    return ::operator new(c * kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    // The link is written over the dead frame's first bytes, so the lists need no memory of their
    // own.
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeFrames[c];
    freeFrames[c] = f;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineScheduler* scheduler = parent.promise().scheduler;
    // The child's first step runs inside this call. If it ends there, returning false lets the
    // parent go on at once, without waiting for a pass.
    const uint64_t childId = scheduler->StartChild(parent, child);
    // The scheduler's entry owns the child's frame from here on, so the awaiter gives up its
    // handle.
    child = {};
    if (!scheduler->IsRunning(RoutineHandle{childId})) return false;  // ended without waiting
    auto& p = parent.promise();
    p.wait = WaitKind::Child;
    p.childId = childId;
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    p.until = p.scheduler->time().time + seconds;
    // Ready holds the routine back until this pass, even if the time is already up.
    p.readyPass = p.scheduler->nextPass();
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::RealSeconds;
    p.until = p.scheduler->time().realtimeSinceStartup + seconds;
    p.readyPass = p.scheduler->nextPass();
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Frame;
    // Ready asks for a higher frame count than this, so another pass within the same frame does
    // not resume the routine.
    p.waitFrame = p.scheduler->time().frameCount;
    p.readyPass = p.scheduler->nextPass();
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    // Moved into the promise, where Ready can reach it through the entry's handle and test it on
    // later passes.
    p.predicate = std::move(condition);
    p.readyPass = p.scheduler->nextPass();
}

void WaitWhile::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = WaitKind::While;
    p.predicate = std::move(condition);
    p.readyPass = p.scheduler->nextPass();
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) {
    // Entries are sorted by id (appended in start order), so a binary search finds them.
    auto it = std::lower_bound(entries.begin(), entries.end(), id,
                               [](const Entry& e, uint64_t v) { return e.id < v; });
    return (it != entries.end() && it->id == id) ? &*it : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) const {
    return const_cast<RoutineScheduler*>(this)->FindEntry(id);
}

// Ids rise and entries are appended, which keeps the list sorted for FindEntry. The owner's count
// goes up here and down in Kill, and StopOwnedBy relies on it to skip its search. A parent of 0
// means the routine was not started by another's await.
uint64_t RoutineScheduler::Register(const Component* owner, Routine::Handle handle, uint64_t parent) {
    const uint64_t id = nextId++;
    auto& p = handle.promise();
    p.scheduler = this;
    p.id = id;
    entries.push_back(Entry{id, handle, owner, parent, true, false});
    if (owner) ++owner->routinesOwned;
    return id;
}

RoutineHandle RoutineScheduler::Start(const Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const uint64_t id = Register(owner, handle, 0);
    RunStep(id);
    // The first step has already run, so a routine that ended without waiting gives back an empty
    // handle.
    return IsRunning(RoutineHandle{id}) ? RoutineHandle{id} : RoutineHandle{};
}

uint64_t RoutineScheduler::StartChild(Routine::Handle parent, Routine::Handle child) {
    const Entry* parentEntry = FindEntry(parent.promise().id);
    // The child takes over its parent's owner, so stopping or disabling that owner affects both.
    const Component* owner = parentEntry ? parentEntry->owner : nullptr;
    const uint64_t id = Register(owner, child, parent.promise().id);
    RunStep(id);
    return id;
}

void RoutineScheduler::RunStep(uint64_t id) {
    Entry* e = FindEntry(id);
    // Resuming a coroutine that is already running is undefined, so a nested call for the same one
    // does nothing.
    if (!e || !e->alive || e->running) return;
    Routine::Handle h = e->handle;
    e->running = true;
    h.promise().wait = WaitKind::None;
    // Drops the condition that has been met, along with whatever it captured.
    h.promise().predicate = nullptr;
    // While it runs, entries are only added at the end (nothing is tidied away inside a step),
    // so its place stays the same even if the vector moves.
    const size_t at = static_cast<size_t>(e - entries.data());
    ++depth;
    h.resume();
    --depth;
    e = &entries[at];
    assert(e->id == id);
    e->running = false;
    if (!e->alive) {  // stopped while it ran: its frame can go now
        e->handle.destroy();
        e->handle = {};
    } else if (h.done()) {
        // A finished routine goes the same way as a stopped one, so its frame is freed and its
        // owner's count comes down.
        Kill(id);
    }
}

void RoutineScheduler::Kill(uint64_t id) {
    Entry* e = FindEntry(id);
    if (!e || !e->alive) return;
    // Marked dead first, so a destructor in the frame that leads back here for the same id returns
    // early and the owner is counted down once.
    e->alive = false;
    if (e->owner) --e->owner->routinesOwned;
    // Children first, so no child outlives the routine waiting on it.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].alive && entries[i].parent == id) Kill(entries[i].id);
    // Destructors run by the recursion could add entries and move the vector, so the pointer is
    // fetched again.
    e = FindEntry(id);
    // A running frame cannot be destroyed from within; RunStep does it once resume returns.
    if (!e->running && e->handle) {
        e->handle.destroy();
        e->handle = {};
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.id) Kill(handle.id);
    // Erasing shifts later entries and would spoil the index a step in progress holds; during a
    // step the dead entry stays until a later tidy-up.
    if (depth == 0) Compact();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    // Routines without an owner are not counted, so a null owner goes on to the search.
    if (owner && owner->routinesOwned == 0) return;  // nothing to stop, nothing to tidy
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].alive && entries[i].owner == owner) Kill(entries[i].id);
    if (depth == 0) Compact();
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].alive) Kill(entries[i].id);
    if (depth == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = FindEntry(handle.id);
    return e && e->alive;
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.alive; }));
}

bool RoutineScheduler::Ready(const Entry& e) const {
    if (e.owner && !e.owner->isActiveAndEnabled()) return false;  // stopped at the end of the phase
    const auto& p = e.handle.promise();
    // An id already erased counts as ended too. Children stand after their parents in the list, so
    // when a child runs to its end in a pass, the parent goes on in the next.
    if (p.wait == WaitKind::Child) return !IsRunning(RoutineHandle{p.childId});
    if (passCounter < p.readyPass) return false;
    switch (p.wait) {
        case WaitKind::None: return true;
        case WaitKind::Frame: return clock.frameCount > p.waitFrame;
        case WaitKind::Seconds: return clock.time + kTimeEpsilon >= p.until;
        case WaitKind::RealSeconds: return clock.realtimeSinceStartup + kTimeEpsilon >= p.until;
        case WaitKind::Until: return p.predicate();
        case WaitKind::While: return !p.predicate();
        case WaitKind::Child: break;
    }
    return false;
}

void RoutineScheduler::ResumeAll() {
    ++passCounter;
    // Taken before the loop, so routines started during this pass are not resumed until the next
    // one.
    const size_t count = entries.size();
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        if (!entries[i].alive || entries[i].running) continue;
        if (!Ready(entries[i])) continue;
        RunStep(entries[i].id);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // The order of the entries that stay is kept, as FindEntry's binary search needs. Dead entries
    // still running stay too, since RunStep has yet to free their frames.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const Entry& e) { return !e.alive && !e.running; }),
                  entries.end());
}

}  // namespace Veldane::Engine
