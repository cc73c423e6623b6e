/*
 * Plays board effects by computing each sprite's scale, offset, spin and alpha from its age, so a
 * pose depends on elapsed time and the current settings. Enabling rewinds the clocks and clears
 * the emitters. On its first update the root measures the distance to the board's edge, passes it
 * to the pieces along the line, and stretches the object's return time to cover them. Aiming at a
 * source after enabling but before that update replaces the edge fit. Trailing emitters are
 * switched by comparing the root's age with the move time of the piece they follow.
 */
#include "game/common/fx/BoardFx.h"

#include <algorithm>
#include <cmath>

#include "core/ObjectPool.h"
#include "engine/Accessibility.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/ParticleEmitter.h"
#include "game/common/fx/FxPool.h"

namespace Veldane::Game::Common {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

Engine::Vec2 Lerp(Engine::Vec2 a, Engine::Vec2 b, float t) { return a + (b - a) * t; }

// Cells from `from` along `dir` to the edge of the board's cells (their centres within
// [min, max], each cell one unit wide).
float ReachToEdge(Engine::Vec2 from, Engine::Vec2 dir, Engine::Vec2 min, Engine::Vec2 max) {
    // Stays this large only if neither axis limits the ray, which the last line turns into the
    // minimum reach.
    float reach = 1e9f;
    // The bounds are cell centres, so the edge lies half a cell further out.
    const float lo[2] = {min.x - 0.5f, min.y - 0.5f};
    const float hi[2] = {max.x + 0.5f, max.y + 0.5f};
    const float p[2] = {from.x, from.y};
    const float d[2] = {dir.x, dir.y};
    for (int axis = 0; axis < 2; ++axis) {
        // A ray almost parallel to an axis never meets that edge, and dividing by its tiny
        // component would blow up.
        if (std::fabs(d[axis]) < 1e-4f) continue;
        const float edge = d[axis] > 0.0f ? hi[axis] : lo[axis];
        // The nearer edge wins: from (2, 3) along (1, 0) with max.x = 8, the reach is 8.5 - 2 =
        // 6.5.
        reach = std::min(reach, (edge - p[axis]) / d[axis]);
    }
    // A start outside the board can give a negative distance, so the reach never drops below half
    // a cell.
    return reach < 1e8f ? std::max(reach, 0.5f) : 0.5f;
}
}  // namespace

// --- FxFlash ---------------------------------------------------------------------------------------

void FxFlash::OnEnable() {
    // Taken once, because Apply overwrites localRotation; reading it again on a replay would add
    // the last spin to the base.
    if (!baseTaken) {
        baseRotation = transform().localRotation;
        baseTaken = true;
    }
    age = 0.0f;
    // Sets the starting pose now, so the last play's final pose does not show before the first
    // update.
    Apply();
}

void FxFlash::Update() {
    age += world().time().deltaTime;
    Apply();
}

// With delay 0.1, move 0.3 and a 0.3 fade that waits for the move, the end is 0.1 + max(0.3, 0.3 +
// 0.3) = 0.7.
float FxFlash::EndSeconds() const { return delaySeconds + std::max(moveSeconds, FadeStart() + fadeSeconds); }

// The shares stay unchanged, so fitting again does not compound. A back piece with reach 4.5 and
// shares 0 to 1 moves from x = 0 to -4.5; at a speed of 15 that takes 0.3 seconds.
void FxFlash::FitSpan(float reach) {
    if (spanSide == 0) return;
    const float side = static_cast<float>(spanSide);
    fromOffset.x = side * reach * spanFromOffset;
    toOffset.x = side * reach * spanToOffset;
    if (spanWidth) {
        fromScale.x = reach * spanFromWidth;
        toScale.x = reach * spanToWidth;
    }
    if (spanSpeed > 0.0f) moveSeconds = reach / spanSpeed;
}

void FxFlash::Apply() {
    if (!sprite) return;
    float t = age - delaySeconds;
    if (t < 0.0f) {
        sprite->color.a = 0.0f;
        return;
    }
    if (looping) {
        // The delay is left out of the period, so it is waited once and not on each loop. The
        // floor keeps fmod from dividing by zero.
        const float period = std::max(EndSeconds() - delaySeconds, 1e-3f);
        t = std::fmod(t, period);
    }
    // A move time of zero means the end pose at once.
    const float moved = moveSeconds > 0.0f ? Engine::Evaluate(ease, Engine::Clamp01(t / moveSeconds)) : 1.0f;
    Engine::Transform& tr = transform();
    tr.localScale = Lerp(fromScale, toScale, moved);
    tr.localPosition = Lerp(fromOffset, toOffset, moved);
    tr.localRotation = baseRotation + spinDegreesPerSecond * t;
    const float fadeStart = FadeStart();
    const float faded = fadeSeconds > 0.0f ? Engine::Clamp01((t - fadeStart) / fadeSeconds) : (t >= fadeStart ? 1.0f : 0.0f);
    sprite->color.a = fromAlpha + (toAlpha - fromAlpha) * faded;
    // Comes last so that it overrides the fade; the piece still moves and keeps its timing.
    if (blinding && Engine::Accessibility::reducedFlashes) sprite->color.a = 0.0f;
}

// --- BoardFx ---------------------------------------------------------------------------------------

void BoardFx::OnEnable() {
    age = 0.0f;
    for (Engine::ParticleEmitter* e : emitters) e->Clear();  // nothing carries over from the last play
    for (const Trail& t : trails) t.emitter->Stop(true);
    fitted = false;  // the pool places the effect after enabling it, so the fit waits for the first frame
}

void BoardFx::FitToBoard() {
    bool spans = false;
    for (const FxFlash* f : flashes) spans = spans || f->spanSide != 0;
    // Without line pieces the return time stays as the template set it.
    if (!spans) return;
    const Engine::Transform& t = transform();
    const float turn = t.rotation() * kDegToRad;
    const Engine::Vec2 ahead{std::cos(turn), std::sin(turn)};
    float reachAhead = defaultReach, reachBack = defaultReach;
    // The effect's pool sits under the board's effect pools, which know the board's extent.
    for (Engine::Transform* up = t.parent(); up; up = up->parent()) {
        const FxPool* pool = up->gameObject().GetComponent<FxPool>();
        if (!pool) continue;
        if (pool->hasBoardBounds) {
            reachAhead = ReachToEdge(t.position(), ahead, pool->boardMin, pool->boardMax);
            reachBack = ReachToEdge(t.position(), ahead * -1.0f, pool->boardMin, pool->boardMax);
        }
        // The nearest pool decides even when it has no bounds; the default reach then stands.
        break;
    }
    float end = 0.0f;
    for (FxFlash* f : flashes) {
        // Pieces off the line are not changed by this call, but their end times still count.
        f->FitSpan(f->spanSide > 0 ? reachAhead : reachBack);
        end = std::max(end, f->EndSeconds());
    }
    // Returned once the longest sweep has faded; its trail's particles die in that margin too.
    if (auto* kill = gameObject().GetComponent<Core::AutoKillPooled>()) {
        // Kept from the first fit, because the pooled object comes back with a stretched time that
        // would otherwise become the new minimum.
        if (templateKillSeconds < 0.0f) templateKillSeconds = kill->time;
        // A template time of 1.0 and an end of 0.7 give max(1.0, 1.1) = 1.1.
        kill->time = std::max(templateKillSeconds, end + 0.4f);
    }
}

// Turns the effect so its local x axis points at the source and fits line pieces to the distance.
// Call it after the effect is enabled and placed, since enabling clears the fitted flag and the
// angle depends on the position.
void BoardFx::AimFrom(Engine::Vec2 source) {
    Engine::Transform& t = transform();
    const Engine::Vec2 to = source - t.position();
    const float length = std::sqrt(to.x * to.x + to.y * to.y);
    // When source and target coincide there is no direction, so the angle is zero.
    t.SetRotation(length > 1e-4f ? std::atan2(to.y, to.x) * kRadToDeg : 0.0f);
    for (FxFlash* f : flashes)
        if (f->spanSide != 0) f->FitSpan(length);
    fitted = true;
}

void BoardFx::Update() {
    if (!fitted) {
        // Must run before the trail check below, because fitting can change the move times it
        // reads.
        FitToBoard();
        fitted = true;
    }
    age += world().time().deltaTime;
    for (const Trail& t : trails) {
        const float start = t.follows->delaySeconds;
        const bool moving = age >= start && age < start + t.follows->moveSeconds;
        // The emitter's own state is checked so that Play and Stop are called on a change, not on
        // every frame.
        if (moving && !t.emitter->isEmitting()) t.emitter->Play();
        if (!moving && t.emitter->isEmitting()) t.emitter->Stop();
    }
}

int BoardFx::ParticleCapacity() const {
    int total = 0;
    for (const Engine::ParticleEmitter* e : emitters) total += e->capacity;
    return total;
}

}  // namespace Veldane::Game::Common
