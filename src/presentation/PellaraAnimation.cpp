/*
 * Runs a small state machine in which each state sets a sprite and a short tween. Enter is the
 * single way to change state after the start. A state given a positive time is counted down in
 * Update and then handed to Settle, which picks the sad or idle pose from moodState; a state given
 * zero lasts until another call replaces it.
 */
#include "presentation/PellaraAnimation.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

namespace Veldane::Presentation {

namespace {
constexpr float kCheerSeconds = 1.0f;
constexpr float kIdleMoveSeconds = 0.9f;
}  // namespace

const char* PellaraAnimation::SpriteOf(State state) {
    switch (state) {
        case State::Cheers:
            return "pellara_cheer";
        case State::Sad:
            return "pellara_sad";
        case State::Clear:
            return "pellara_clear";
        default:
            return "pellara_idle";
    }
}

void PellaraAnimation::Start() {
    period = random.Range(idlePeriodMin, idlePeriodMax);
    if (image) image->sprite = SpriteOf(current);
}

void PellaraAnimation::Update() {
    const float dt = world().time().deltaTime;
    // A timed state uses up the frame, so idle time does not grow during it.
    if (stateLeft > 0.0f) {
        stateLeft -= dt;
        if (stateLeft <= 0.0f) Settle();
        return;
    }
    if (moodState != 0 || current != State::Idle) return;
    // Grows only in plain Idle with a happy mood. A cheer pauses the count and does not reset it.
    idleTime += dt;
    if (idleTime < period) return;
    idleTime = 0.0f;
    period = random.Range(idlePeriodMin, idlePeriodMax);
    Enter(random.Range(2) == 0 ? State::Idle1 : State::Idle2, kIdleMoveSeconds);
}

void PellaraAnimation::PlayCheers() {
    // A running cheer is not restarted, and the clear pose is not interrupted. A cheer while sad
    // plays, then settles back to Sad.
    if (current == State::Cheers || current == State::Clear) return;
    Enter(State::Cheers, kCheerSeconds);
}

void PellaraAnimation::SetSadMood() {
    moodState = 1;
    // During Clear only the mood is recorded; the pose stays.
    if (current != State::Clear) Enter(State::Sad, 0.0f);
}

void PellaraAnimation::PlayClear() {
    moodState = 0;  // a won level lifts any gloom
    Enter(State::Clear, 0.0f);
}

void PellaraAnimation::Settle() {
    stateLeft = 0.0f;
    Enter(moodState == 1 ? State::Sad : State::Idle, 0.0f);
}

void PellaraAnimation::Enter(State next, float seconds) {
    current = next;
    stateLeft = seconds;
    if (image) image->sprite = SpriteOf(next);
    Engine::TweenManager& tweens = world().tweens();
    Engine::Transform& tm = transform();
    // Leftover tweens would keep writing scale and rotation over the new pose, so they are stopped
    // before both are reset.
    tweens.KillTweensOf(gameObject());
    tm.localScale = {1.0f, 1.0f};
    tm.localRotation = 0.0f;
    switch (next) {
        case State::Idle1:  // a hop
            tm.localScale = {1.06f, 0.92f};
            tweens.Scale(tm, {1.0f, 1.0f}, 0.45f, Engine::Ease::OutElastic);
            break;
        case State::Idle2:  // a sway
            // Four loops of 0.22 seconds take 0.88, just inside the 0.9 seconds Update allows
            // before settling.
            tweens.Rotate(tm, 7.0f, 0.22f, Engine::Ease::InOutSine).SetLoops(4, Engine::LoopType::Yoyo);
            break;
        case State::Cheers:
            tm.localScale = {0.85f, 1.15f};
            tweens.Scale(tm, {1.0f, 1.0f}, 0.5f, Engine::Ease::OutElastic);
            break;
        case State::Clear:
            tm.localScale = {0.6f, 0.6f};
            tweens.Scale(tm, {1.15f, 1.15f}, 0.5f, Engine::Ease::OutBack);
            break;
        case State::Sad:
            tm.localScale = {1.0f, 0.94f};
            tweens.Scale(tm, {1.0f, 1.0f}, 0.6f, Engine::Ease::OutQuad);
            break;
        case State::Idle:
            break;
    }
}

}  // namespace Veldane::Presentation
