/*
 * Plays a controller's clips and moves between its states. Each step first takes a transition
 * without exit time, then moves the playhead and calls the events it passed, writes the pose to
 * the objects, and last takes a transition with exit time. State changes go through Enter, which
 * resets the playhead and applies the new pose at once. The state and clip pointers point into the
 * shared controller, so they hold only while it lives. Listeners run in the middle of a step and
 * may change the state; the serial number is how the step notices and stops.
 */
#include "engine/ui/Animator.h"

#include <cmath>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "logging/DebugLog.h"

namespace Veldane::Engine {

namespace {

// Replaces clip lengths at or below it, so divisions by the length stay finite and a pass of a
// loop takes some time.
constexpr float kMinLength = 1e-4f;
constexpr int kMaxLoopsPerStep = 1000;  // a huge step skips ahead instead of calling events forever

// Descends one name at a time and takes the first child that matches, without trying a later
// sibling of the same name. An empty path gives the root itself; a name with no match gives null.
GameObject* FindByPath(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        GameObject* next = nullptr;
        for (Transform* child : at->transform().children())
            if (child->gameObject().name() == name) {
                next = &child->gameObject();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

void ApplyTrack(const AnimationTrack& track, float time, GameObject& target) {
    Transform& t = target.transform();
    switch (track.property) {
        case AnimatedProperty::Position:
            t.localPosition = track.Sample(time);
            break;
        case AnimatedProperty::Scale:
            t.localScale = track.Sample(time);
            break;
        case AnimatedProperty::Rotation:
            t.localRotation = track.Sample(time).x;
            break;
        case AnimatedProperty::Alpha:
            for (const auto& c : target.GetComponents())
                if (auto* colorable = dynamic_cast<Colorable*>(c.get())) {
                    // The colour is read back first so that only its alpha changes.
                    Color color = colorable->GetColor();
                    color.a = track.Sample(time).x;
                    colorable->SetColor(color);
                    break;
                }
            break;
        case AnimatedProperty::Sprite:
            // Before the first sprite key there is nothing to show, and the object keeps the
            // sprite it has.
            if (const std::string* sprite = track.SampleSprite(time)) {
                if (auto* renderer = target.GetComponent<SpriteRenderer>()) {
                    if (renderer->sprite != *sprite) renderer->sprite = *sprite;
                } else if (auto* image = target.GetComponent<Image>()) {
                    if (image->sprite != *sprite) image->sprite = *sprite;
                }
            }
            break;
    }
}

}  // namespace

// Replacing the controller may free the old one, so both pointers into it are dropped. Parameters
// are kept, unlike in OnEnable. On a disabled animator the entry state waits for OnEnable.
void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    shared = std::move(value);
    state = nullptr;
    clip = nullptr;
    // Stops an event loop still running on the old clip, even when no entry state follows.
    ++serial;
    if (shared && isActiveAndEnabled())
        if (const AnimatorState* entry = shared->entryState())
            Enter(entry, shared->FindClip(entry->clip), 0.0f);
}

void Animator::OnEnable() {
    params.clear();
    state = nullptr;
    clip = nullptr;
    if (shared)
        if (const AnimatorState* entry = shared->entryState())
            Enter(entry, shared->FindClip(entry->clip), 0.0f);
}

// A state is preferred to a clip of the same name. A lone clip leaves `state` null, so only
// transitions from any state can leave it.
bool Animator::Play(const std::string& stateOrClip, float normalizedTime) {
    if (shared) {
        if (const AnimatorState* s = shared->FindState(stateOrClip)) {
            Enter(s, shared->FindClip(s->clip), normalizedTime);
            return true;
        }
        if (const AnimationClip* c = shared->FindClip(stateOrClip)) {
            Enter(nullptr, c, normalizedTime);
            return true;
        }
    }
    Logging::DebugLog::Warning("animator on '" + gameObject().name() + "' has no state or clip '" +
                               stateOrClip + "'");
    return false;
}

void Animator::Enter(const AnimatorState* next, const AnimationClip* playing, float normalizedTime) {
    state = next;
    clip = playing;
    ++serial;
    loops = 0;
    localTime = 0.0f;
    atEnd = false;
    // Events at the starting time itself are called by the next step, not from here.
    startInclusive = true;
    // A state whose clip is not found is still entered, but later Advance calls return at once, so
    // transitions no longer lead out of it.
    if (!clip) return;
    const float length = clip->length > kMinLength ? clip->length : kMinLength;
    const float total = (normalizedTime > 0.0f ? normalizedTime : 0.0f) * length;
    if (clip->loop) {
        // Normalized time 2.5 on a looping clip of 2 seconds: total 5, loops 2, localTime 1.
        // Without looping the same call stops at localTime 2 with atEnd set.
        loops = static_cast<int>(total / length);
        localTime = total - static_cast<float>(loops) * length;
    } else {
        localTime = total < length ? total : length;
        atEnd = total >= length;
    }
    Apply();
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return state ? state->name : clip ? clip->name : none;
}

float Animator::normalizedTime() const {
    if (!clip) return 0.0f;
    const float length = clip->length > kMinLength ? clip->length : kMinLength;
    return (static_cast<float>(loops) * length + localTime) / length;
}

// Creates an unknown parameter at 0, where Value only reads it as 0. The reference lasts until the
// list grows or is cleared, so it should be used at once.
float& Animator::Parameter(const std::string& name) {
    for (Param& p : params)
        if (p.name == name) return p.value;
    params.push_back({name, 0.0f});
    return params.back().value;
}

float Animator::Value(const std::string& name) const {
    for (const Param& p : params)
        if (p.name == name) return p.value;
    return 0.0f;
}

// An empty condition list holds. Trigger and If test alike; they differ in that UseTriggers resets
// only the former.
bool Animator::Conditions(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const float v = Value(c.parameter);
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::Trigger:
            case ConditionMode::If:
                holds = v != 0.0f;
                break;
            case ConditionMode::IfNot:
                holds = v == 0.0f;
                break;
            case ConditionMode::Greater:
                holds = v > c.threshold;
                break;
            case ConditionMode::Less:
                holds = v < c.threshold;
                break;
            case ConditionMode::Equals:
                holds = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = v != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::UseTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (c.mode == ConditionMode::Trigger) ResetTrigger(c.parameter);
}

// Takes at most one transition, the first in the controller's order that qualifies. The argument
// selects the kind considered: those without exit time before the playhead moves, those with one
// after.
bool Animator::TakeTransition(bool exitTimePassed) {
    for (const AnimatorTransition& t : shared->transitions) {
        if (t.hasExitTime != exitTimePassed) continue;
        const bool fromAny = t.from.empty();
        if (!fromAny && !(state && t.from == state->name)) continue;
        if (fromAny && state && t.to == state->name)
            continue;  // "any state" never restarts the state it is in
        // Loops count: an exit time of 1.5 on a looping clip of 2 seconds is met at loops 1,
        // localTime 1, as (1 * 2 + 1) / 2 = 1.5.
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        const AnimatorState* target = shared->FindState(t.to);
        if (!target || !Conditions(t)) continue;
        // Reached only when the transition is certain, so a rejected one leaves its triggers set.
        UseTriggers(t);
        Enter(target, shared->FindClip(target->clip), 0.0f);
        return true;
    }
    return false;
}

void Animator::AddEventListener(std::string eventName, std::function<void()> listener) {
    listeners.emplace_back(std::move(eventName), std::move(listener));
}

void Animator::RemoveEventListeners(const std::string& eventName) {
    std::erase_if(listeners, [&](const auto& l) { return l.first == eventName; });
}

// Covers times after `from` up to and including `to`, so consecutive steps neither repeat nor miss
// an event on their border; `includeFrom` adds the start itself. Events are called in list order,
// not sorted by time.
bool Animator::FireEvents(float from, float to, bool includeFrom) {
    const unsigned entered = serial;
    for (const AnimationEvent& e : clip->events) {
        if (!(includeFrom ? e.time >= from : e.time > from) || e.time > to) continue;
        // Indexed because a listener may add others, which can move the vector's storage.
        for (size_t i = 0; i < listeners.size(); ++i) {
            if (listeners[i].first != e.name) continue;
            const auto call = listeners[i].second;  // the listener may remove itself while it runs
            if (call) call();
            // A changed serial means the clip may be gone, so its event list must not be touched
            // again.
            if (serial != entered) return false;
        }
    }
    return true;
}

// Splits a step at the ends of a looping clip. With length 2, localTime 1.5 and step 1, the first
// pass covers 1.5 to 2 and adds a loop, the second covers 0 to 0.5 with its start included.
bool Animator::PlayForward(float step) {
    const float length = clip->length > kMinLength ? clip->length : kMinLength;
    bool inclusive = startInclusive;
    startInclusive = false;
    float remaining = step;
    for (int pass = 0; pass < kMaxLoopsPerStep; ++pass) {
        const float room = length - localTime;
        if (!clip->loop || remaining < room) {
            const float from = localTime;
            // Once a clip without looping rests at its end, `from` equals `to` and its last events
            // are not called again.
            const float to = from + remaining < length ? from + remaining : length;
            // Stored before the events are called, so listeners read the new position and a state
            // they enter is not overwritten afterwards.
            localTime = to;
            atEnd = !clip->loop && to >= length;
            return FireEvents(from, to, inclusive);
        }
        const float from = localTime;
        localTime = 0.0f;
        ++loops;
        remaining -= room;
        if (!FireEvents(from, length, inclusive)) return false;
        inclusive = true;
        if (remaining <= 0.0f) {
            startInclusive = true;  // exactly at the start of a new pass: its first events are still due
            return true;
        }
    }
    // Past the cap only the position within a pass is kept; the skipped passes are not added to
    // `loops`.
    localTime = std::fmod(remaining, length);
    return true;
}

void Animator::Advance(float deltaTime) {
    if (!shared || !clip) return;
    const auto keep = shared;  // a listener may swap the controller while its clip is being read
    TakeTransition(false);     // triggers set since the last step act at once
    // Read after the transition above, so a state just entered moves at its own speed.
    const float stateSpeed = state ? state->speed : 1.0f;
    const float step = deltaTime * speed * stateSpeed;
    // A step of 0 still applies the pose and checks transitions. The early return skips Apply
    // because Enter has already shown the new pose.
    if (clip && step > 0.0f && !PlayForward(step)) return;  // a listener moved the animator elsewhere
    Apply();  // the frame reached, even when the state is left now: a clip's last key is always shown
    // The next state starts at 0; time played beyond the exit time is not carried over.
    TakeTransition(true);
}

void Animator::LateUpdate() {
    const Time& clock = world().time();
    Advance(useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

// Paths are resolved on each call, and a track whose object is not found is skipped silently.
void Animator::Apply() const {
    if (!clip) return;
    GameObject& root = gameObject();
    for (const AnimationTrack& track : clip->tracks)
        if (GameObject* target = FindByPath(root, track.path)) ApplyTrack(track, localTime, *target);
}

}  // namespace Veldane::Engine
