/*
 * Animates transforms, colours and plain numbers over time from a set of reusable slots. The
 * starting methods fill a slot through Create and hand back a TweenRef, whose setters find the
 * slot again by id and do nothing once the tween is gone. Step adds time to the running tweens,
 * captures their start values when the delay is over, folds away whole loops, eases the progress
 * and writes the result through Apply. Natural ends and kills both free the slot in Finish. Create
 * and Finish together maintain the counters that keep the searches short.
 */
#include "engine/Tween.h"

#include <cmath>
#include <utility>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "logging/DebugLog.h"

namespace Veldane::Engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kManyLoops = 64.0f;  // more loops than any frame of the game's own clock spans

// Four parabolas that meet at 1, each dipping less than the one before: t = 1/2.75 gives 1, and
// the middle of the second arc, 1.5/2.75, gives 0.75.
float BounceOut(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

// Only the input is held to 0..1. The back and elastic curves return values outside that range on
// the way, which makes the target overshoot.
float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        // The formula alone would start at 2^-10, about 0.001, and not at 0; the exponential cases
        // below pin their ends for the same reason.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            if (t == 0 || t == 1) return t;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        // The same bounce run backwards and upside down, so it ends on 1 without a bounce there.
        case Ease::InBounce: return 1 - BounceOut(1 - t);
        case Ease::OutBounce: return BounceOut(t);
    }
    return t;
}

TweenRef& TweenRef::SetDelay(float seconds) {
    if (auto* s = manager->Get(tweenId)) s->delay = seconds > 0 ? seconds : 0;
    return *this;
}
TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* s = manager->Get(tweenId)) s->ease = ease;
    return *this;
}
// While a curve is set, Step uses it and ignores the ease.
TweenRef& TweenRef::SetCurve(std::shared_ptr<const AnimationCurve> curve) {
    if (auto* s = manager->Get(tweenId)) s->curve = std::move(curve);
    return *this;
}
TweenRef& TweenRef::SetLoops(int loops, LoopType type) {
    if (auto* s = manager->Get(tweenId)) {
        // Zero counts as one pass. A negative number loops until the tween is killed, as Step
        // finishes only tweens with a positive count.
        s->loops = loops == 0 ? 1 : loops;
        s->loopType = type;
    }
    return *this;
}
TweenRef& TweenRef::SetIgnoreTimeScale(bool ignore) {
    if (auto* s = manager->Get(tweenId)) s->ignoreTimeScale = ignore;
    return *this;
}
TweenRef& TweenRef::OnComplete(std::function<void()> action) {
    if (auto* s = manager->Get(tweenId)) s->onComplete = std::move(action);
    return *this;
}

// At least one slot, even for a capacity of 0 or less. `owners` runs parallel to `slots` and must
// keep the same length.
TweenManager::TweenManager(int capacity) {
    slots.resize(static_cast<size_t>(capacity > 0 ? capacity : 1));
    owners.resize(slots.size());
}

// The generation tells an old id from the tween now in the same slot: Create raises it on each
// reuse and skips 0 when it wraps, so no live tween has generation 0.
TweenManager::Slot* TweenManager::Get(TweenId id) {
    if (id.slot >= slots.size()) return nullptr;
    Slot& s = slots[id.slot];
    return (s.inUse && s.generation == id.generation) ? &s : nullptr;
}
const TweenManager::Slot* TweenManager::Get(TweenId id) const { return const_cast<TweenManager*>(this)->Get(id); }

bool TweenManager::IsActive(TweenId id) const { return Get(id) != nullptr; }

TweenRef TweenManager::Create(Kind kind, uint64_t ownerId, float duration, Ease ease) {
    // The lowest free slot, as ever: the slots below freeFrom are all in use.
    size_t index = slots.size();
    for (size_t i = freeFrom; i < slots.size(); ++i)
        if (!slots[i].inUse) { index = i; break; }
    // Also right when the set is full: with 4 slots in use, index is 4, one slot is appended below
    // and the next search starts at 5.
    freeFrom = index + 1;
    if (index == slots.size()) {
        static bool warned = false;
        if (!warned) {
            Logging::DebugLog::Warning("tweens: more than " + std::to_string(slots.size()) +
                                       " at once; growing the tween capacity");
            warned = true;
        }
        slots.emplace_back();
        owners.push_back(0);
    }
    // usedEnd is one past the highest slot in use, where Step and KillTweensOf stop. Finish pulls
    // it back over free slots: with 0 and 1 in use, ending slot 4 takes it from 5 to 2.
    if (index + 1 > usedEnd) usedEnd = index + 1;
    Slot& s = slots[index];
    // Set field by field rather than from a blank slot: a free slot's callbacks and curve were
    // dropped when it finished, and building and moving two empty callables per tween adds up.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.kind = kind;
    s.inUse = true;
    s.started = false;
    // A tween made by a callback during Step sits out the rest of that Step. Otherwise it would
    // gain time at once or not, depending on whether its slot lies ahead of the walk.
    s.fresh = stepping;
    freshMade = freshMade || stepping;
    s.ignoreTimeScale = false;
    s.paused = false;
    s.ease = ease;
    if (s.curve) s.curve = nullptr;
    s.loopType = LoopType::Restart;
    s.loops = 1;
    s.loopIndex = 0;
    owners[index] = ownerId;
    s.duration = duration > 0 ? duration : 0;
    s.delay = 0;
    s.elapsed = 0;
    for (int k = 0; k < 4; ++k) s.from[k] = s.to[k] = 0;
    s.transform = nullptr;
    s.colorable = nullptr;
    if (s.apply) s.apply = nullptr;
    if (s.onComplete) s.onComplete = nullptr;
    const uint32_t generation = s.generation;
    ++active;
    if (active > highWaterMark) highWaterMark = active;
    return TweenRef(this, TweenId{static_cast<uint32_t>(index), generation});
}

// Stores only the goal; the start is read when the tween begins to move, so a delayed tween sets
// off from wherever the target is by then. The target is held by plain pointer and must outlive
// the tween.
TweenRef TweenManager::TransformTo(Kind kind, Transform& target, Vec2 to, float duration, Ease ease) {
    TweenRef r = Create(kind, target.gameObject().id(), duration, ease);
    Slot& s = *Get(r.id());
    s.transform = &target;
    s.to[0] = to.x;
    s.to[1] = to.y;
    return r;
}
TweenRef TweenManager::Move(Transform& target, Vec2 to, float duration, Ease ease) {
    return TransformTo(Kind::Move, target, to, duration, ease);
}
TweenRef TweenManager::MoveLocal(Transform& target, Vec2 to, float duration, Ease ease) {
    return TransformTo(Kind::MoveLocal, target, to, duration, ease);
}
TweenRef TweenManager::Scale(Transform& target, Vec2 to, float duration, Ease ease) {
    return TransformTo(Kind::Scale, target, to, duration, ease);
}
// Degrees are blended as plain numbers with no wrap at 360: from 350 to 10 it turns back through
// 340 degrees.
TweenRef TweenManager::Rotate(Transform& target, float toDegrees, float duration, Ease ease) {
    TweenRef r = Create(Kind::Rotate, target.gameObject().id(), duration, ease);
    Slot& s = *Get(r.id());
    s.transform = &target;
    s.to[0] = toDegrees;
    return r;
}
// `owner` supplies only the id that KillTweensOf searches for; the colour is read and written
// through `target`.
TweenRef TweenManager::Fade(Colorable& target, GameObject& owner, float toAlpha, float duration, Ease ease) {
    TweenRef r = Create(Kind::Fade, owner.id(), duration, ease);
    Slot& s = *Get(r.id());
    s.colorable = &target;
    s.to[0] = toAlpha;
    return r;
}
TweenRef TweenManager::ColorTo(Colorable& target, GameObject& owner, Color to, float duration, Ease ease) {
    TweenRef r = Create(Kind::Color, owner.id(), duration, ease);
    Slot& s = *Get(r.id());
    s.colorable = &target;
    s.to[0] = to.r;
    s.to[1] = to.g;
    s.to[2] = to.b;
    s.to[3] = to.a;
    return r;
}
// Without an owner the tween is filed under id 0. `from` is stored right here because CaptureStart
// has no target to read it from.
TweenRef TweenManager::Value(GameObject* owner, float from, float to, float duration,
                             std::function<void(float)> apply, Ease ease) {
    TweenRef r = Create(Kind::Value, owner ? owner->id() : 0, duration, ease);
    Slot& s = *Get(r.id());
    s.from[0] = from;
    s.to[0] = to;
    s.apply = std::move(apply);
    return r;
}

// Must run before the first Apply, which would otherwise blend from the zeros Create left in
// `from`.
void TweenManager::CaptureStart(Slot& s) {
    switch (s.kind) {
        case Kind::Move: { Vec2 p = s.transform->position(); s.from[0] = p.x; s.from[1] = p.y; break; }
        case Kind::MoveLocal: s.from[0] = s.transform->localPosition.x; s.from[1] = s.transform->localPosition.y; break;
        case Kind::Scale: s.from[0] = s.transform->localScale.x; s.from[1] = s.transform->localScale.y; break;
        case Kind::Rotate: s.from[0] = s.transform->localRotation; break;
        case Kind::Fade: s.from[0] = s.colorable->GetColor().a; break;
        case Kind::Color: {
            Color c = s.colorable->GetColor();
            s.from[0] = c.r; s.from[1] = c.g; s.from[2] = c.b; s.from[3] = c.a;
            break;
        }
        case Kind::Value: break;  // given by the caller
    }
    s.started = true;
}

void TweenManager::Apply(Slot& s, float e) {
    // `e` may lie outside 0..1 and then runs past the goal: from 2 to 10 with 1.1 gives 10.8.
    auto lerp = [&](int i) { return s.from[i] + (s.to[i] - s.from[i]) * e; };
    switch (s.kind) {
        case Kind::Move: s.transform->SetPosition({lerp(0), lerp(1)}); break;
        case Kind::MoveLocal: s.transform->localPosition = {lerp(0), lerp(1)}; break;
        case Kind::Scale: s.transform->localScale = {lerp(0), lerp(1)}; break;
        case Kind::Rotate: s.transform->localRotation = lerp(0); break;
        case Kind::Fade: {
            // Reads the colour afresh on each call, so changes others make to red, green and blue
            // survive a fade.
            Color c = s.colorable->GetColor();
            c.a = lerp(0);
            s.colorable->SetColor(c);
            break;
        }
        case Kind::Color: s.colorable->SetColor({lerp(0), lerp(1), lerp(2), lerp(3)}); break;
        case Kind::Value: if (s.apply) s.apply(lerp(0)); break;
    }
}

// The callback is moved out first and called last, when the slot is free and the counters are
// right, because it may call back into the manager. Without `callComplete` it is dropped unheard.
void TweenManager::Finish(size_t index, bool callComplete) {
    std::function<void()> done = std::move(slots[index].onComplete);
    slots[index].inUse = false;
    if (index < freeFrom) freeFrom = index;
    slots[index].apply = nullptr;
    slots[index].curve = nullptr;
    --active;
    while (usedEnd > 0 && !slots[usedEnd - 1].inUse) --usedEnd;
    if (callComplete && done) done();  // may start new tweens, even in this slot
}

void TweenManager::KillLive(TweenId id, bool complete) {
    Slot* s = Get(id);
    if (!s) return;
    if (complete) {
        if (!s->started) CaptureStart(*s);
        // A yoyo with an even number of passes ends where it began: two passes go out and back, so
        // 0 is applied. Everything else lands on 1. A kill without `complete` leaves the target
        // where it is.
        Apply(*s, s->loopType == LoopType::Yoyo && s->loops > 0 && s->loops % 2 == 0 ? 0.0f : 1.0f);
    }
    Finish(id.slot, complete);
}

void TweenManager::SetPaused(TweenId id, bool paused) {
    // Step skips a paused tween before adding time, so a pause holds up its delay as well.
    if (Slot* s = Get(id)) s->paused = paused;
}

bool TweenManager::IsPaused(TweenId id) const {
    const Slot* s = Get(id);
    return s && s->paused;
}

void TweenManager::KillTweensOf(const GameObject& owner, bool complete) {
    if (active == 0) return;  // the usual case when a pooled object goes back: nothing to search
    // Finish leaves the old id in `owners`, so a match counts only while the slot is in use.
    const uint64_t ownerId = owner.id();
    for (size_t i = 0; i < usedEnd; ++i)
        if (owners[i] == ownerId && slots[i].inUse) Kill(TweenId{static_cast<uint32_t>(i), slots[i].generation}, complete);
}

// Runs no completion callbacks and leaves the targets at their current values.
void TweenManager::KillAll() {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].inUse) Finish(i, false);
}

void TweenManager::Step(float deltaTime, float unscaledDeltaTime) {
    if (active == 0) return;  // an idle frame walks no slots
    stepping = true;
    // usedEnd is read anew on each pass, since callbacks can start and end tweens during the walk.
    for (size_t i = 0; i < usedEnd; ++i) {
        if (!slots[i].inUse) continue;
        if (slots[i].fresh || slots[i].paused) continue;
        Slot& s = slots[i];
        // With the unscaled step a tween keeps moving while the game's time scale is 0.
        s.elapsed += s.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
        if (s.elapsed < s.delay) continue;
        if (!s.started) CaptureStart(s);
        // Time beyond the delay is kept: a delay of 0.5 with 0.6 elapsed starts 0.1 into the
        // tween.
        float local = s.elapsed - s.delay;
        bool finished = false;
        float progress;
        // No length means straight to the end value, without the division by duration below. An
        // endless one stays alive and applies that value at each Step.
        if (s.duration <= 0) {
            progress = 1;
            finished = (s.loops > 0);
        } else {
            // A step spanning many loops of an endless tween (the instant clock of the bots) skips
            // an even number of them at once: the same place and direction, without a loop per pass.
            if (s.loops < 0 && s.loopType != LoopType::Incremental && local >= s.duration * kManyLoops) {
                // Leaves two to four loops for the pass below: with duration 1 and local 101.5,
                // floor gives 50, 98 loops are skipped and 3.5 remain. loopIndex can stay as it is
                // because an even skip does not change its parity. Incremental tweens are kept
                // out, as each of their loops shifts the end points.
                const float skipped = 2.0f * std::floor(local / (2.0f * s.duration)) - 2.0f;
                local -= skipped * s.duration;
                s.elapsed -= skipped * s.duration;
            }
            // Advance whole loops the step covered.
            while (local >= s.duration) {
                // With 3 loops of duration 1 and local 3.2, two passes are taken off, loopIndex
                // reaches 2 and the remaining 1.2 ends the tween.
                if (s.loops > 0 && s.loopIndex + 1 >= s.loops) { finished = true; break; }
                local -= s.duration;
                // `local` is worked out from `elapsed` at each Step, so a loop left in it would be
                // counted again.
                s.elapsed -= s.duration;
                ++s.loopIndex;
                // The next loop starts at the old goal and covers the same distance: 0 to 10
                // becomes 10 to 20.
                if (s.loopType == LoopType::Incremental)
                    for (int k = 0; k < 4; ++k) { const float d = s.to[k] - s.from[k]; s.from[k] = s.to[k]; s.to[k] += d; }
            }
            progress = finished ? 1.0f : local / s.duration;
        }
        float eased = s.curve ? s.curve->Evaluate(progress) : Evaluate(s.ease, progress);
        // Odd passes of a yoyo mirror the eased value, not the progress: InQuad halfway gives 0.25
        // going out and 0.75 coming back.
        if (s.loopType == LoopType::Yoyo && (s.loopIndex % 2 == 1)) eased = 1.0f - eased;
        // The last value is applied before Finish, so the completion callback sees the target at
        // its end.
        Apply(s, eased);
        if (finished) Finish(i, true);
    }
    // Cleared only after the whole walk, so that the next Step is the first to move the new
    // tweens; freshMade saves this pass when there are none.
    if (freshMade)
        for (size_t i = 0; i < usedEnd; ++i) slots[i].fresh = false;
    freshMade = false;
    stepping = false;
}

}  // namespace Veldane::Engine
