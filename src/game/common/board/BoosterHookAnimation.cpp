/*
 * Swings a booster's hook onto a cell, reports the strike and pulls the hook up again, all in one
 * routine. Play() starts Swing(), which has Pose() place pivot, rope and hook each frame, and
 * calls Strike() between the swing and the lift. Listeners must be added before the strike and
 * stay registered until RemoveAllListeners().
 */
#include "game/common/board/BoosterHookAnimation.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace Veldane::Game::Common {

namespace {
constexpr float kPi = 3.14159265f;
// The hook sprite is twice as tall as wide, its claw's lowest point 0.425 of its height below
// its centre.
constexpr float kHookWidthCells = 0.9f;
constexpr float kHookClawBelowCentre = 0.425f;
}  // namespace

void BoosterHookAnimation::Play() {
    // A swing stopped before its strike never reports it; the listeners then hear only the new
    // swing's strike.
    if (swing) StopRoutine(swing);
    gameObject().SetActive(true);
    Pose(swingDegrees, 0.0f, 0.0f);
    swing = StartRoutine(Swing());
}

float BoosterHookAnimation::swingAngle() const {
    return pivot ? pivot->localRotation : 0.0f;
}

void BoosterHookAnimation::Pose(float angle, float lift, float alpha) {
    if (!pivot) return;
    const float length = ropeCells * cellSize;
    const float hookHeight = 2.0f * kHookWidthCells * cellSize;
    pivot->localPosition = {0.0f, length + lift};
    pivot->localRotation = angle;
    if (rope) {
        rope->size = {0.14f * cellSize, length};
        rope->transform().localPosition = {0.0f, -length * 0.5f};
        rope->color.a = alpha;
    }
    if (hook) {
        hook->size = {kHookWidthCells * cellSize, hookHeight};
        // The sprite is placed by its centre, so the claw's offset is added back. By default the
        // hook is 1.8 high and its centre hangs at -4.5 + 0.765 = -3.735, which puts the claw on
        // the object's origin when angle and lift are 0.
        hook->transform().localPosition = {0.0f, -length + kHookClawBelowCentre * hookHeight};
        hook->color.a = alpha;
    }
}

Engine::Routine BoosterHookAnimation::Swing() {
    // In from the side, past the cell and back, settling on it as it strikes.
    float t = 0.0f;
    while (t < swingSeconds) {
        const float s = t / swingSeconds;
        // The squared factor damps the swing while the cosine makes one and a quarter turns: from
        // 55 degrees it crosses 0 at s = 0.2, reaches -19.8 at 0.4 and 2.2 at 0.8, and ends at 0.
        const float angle = swingDegrees * (1.0f - s) * (1.0f - s) * std::cos(2.5f * kPi * s);
        Pose(angle, 0.0f, std::fmin(1.0f, s * 5.0f));
        co_await Engine::NextFrame{};
        t += world().time().deltaTime;
    }
    Pose(0.0f, 0.0f, 1.0f);
    Strike();
    t = 0.0f;
    while (t < liftSeconds) {
        const float s = t / liftSeconds;
        Pose(0.0f, s * s * ropeCells * cellSize, 1.0f - s);
        co_await Engine::NextFrame{};
        t += world().time().deltaTime;
    }
    // With the handle cleared, isPlaying() turns false and the next Play() has no routine to stop.
    swing = {};
    gameObject().SetActive(false);
}

void BoosterHookAnimation::Strike() {
    // A listener may replace the listeners (a second booster armed at once), so they run from a copy.
    const std::vector<std::function<void()>> listeners = strikeListeners;
    // Calling an empty std::function throws, so empty listeners are skipped.
    for (const auto& listener : listeners)
        if (listener) listener();
}

void BoosterHookAnimation::RegisterTemplate(Engine::World& world, int sortingLayer, int sortingOrder) {
    // The sorting values are captured by copy because the builder runs after this call has
    // returned.
    world.RegisterTemplate(TEMPLATE_PATH, [=](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
        Engine::GameObject& root = w.CreateObject("BoosterUseHook", parent);
        Engine::GameObject& pivotObject = w.CreateObject("Pivot", &root);
        Engine::GameObject& ropeObject = w.CreateObject("Rope", &pivotObject);
        auto& ropeSprite = ropeObject.AddComponent<Engine::SpriteRenderer>();
        ropeSprite.sprite = "booster_hook_rope";
        ropeSprite.sortingLayer = sortingLayer;
        ropeSprite.sortingOrder = sortingOrder;
        Engine::GameObject& hookObject = w.CreateObject("Hook", &pivotObject);
        auto& hookSprite = hookObject.AddComponent<Engine::SpriteRenderer>();
        hookSprite.sprite = "booster_hook_drop";
        hookSprite.sortingLayer = sortingLayer;
        hookSprite.sortingOrder = sortingOrder + 1;
        auto& anim = root.AddComponent<BoosterHookAnimation>();
        anim.pivot = &pivotObject.transform();
        anim.rope = &ropeSprite;
        anim.hook = &hookSprite;
        return root;
    });
}

}  // namespace Veldane::Game::Common
