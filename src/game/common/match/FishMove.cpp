#include "game/common/match/FishMove.h"

#include <algorithm>
#include <utility>

#include "core/ObjectPool.h"
#include "engine/Accessibility.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace Veldane::Game::Common {

void FishMove::Awake() {
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponentInChildren<Engine::SpriteRenderer>();
}

void FishMove::OnDisable() {
    // A fish taken off mid-flight (the level torn down or reset) strikes nothing.
    flying = false;
    onComplete = nullptr;
}

void FishMove::StartFish(float /*standardDistance*/, std::function<void()> action) {
    onComplete = std::move(action);
    bezierTime = 0.0f;
    flyTime = 0.0f;
    const Engine::Vec2 p0 = transform().position();
    const Engine::Vec2 p3 = targetPosition;
    const Engine::Vec2 d = p3 - p0;
    const bool clockwise = random && random->Range(2) == 1;
    // d turned a quarter about the screen's normal, halved.
    const Engine::Vec2 offset = clockwise ? Engine::Vec2{d.y, -d.x} * 0.5f : Engine::Vec2{-d.y, d.x} * 0.5f;
    bezierPoints = {p0, p0 + offset, p3 + offset, p3};
    // The sprite faces left; a fish heading right is mirrored.
    if (spriteRenderer) spriteRenderer->flipX = p0.x < p3.x;
    tweenTime = std::max(1.0f, d.Length() * tweenTimeDistanceRate);
    flying = true;
}

bool FishMove::Advance(float deltaTime) {
    if (!flying) return false;
    flyTime += deltaTime / tweenTime;
    bezierTime = Engine::Evaluate(tweenCurveLong, std::min(flyTime, 1.0f));
    if (flyTime >= 1.0f) {
        bezierTime = 1.0f;
        transform().SetPosition(bezierPoints[3]);
        flying = false;
        std::function<void()> action = std::exchange(onComplete, nullptr);
        if (auto* marker = gameObject().GetComponent<Core::PooledObject>()) marker->ReturnObject();
        if (action) action();
        return false;
    }
    // Reduced motion flies straight, on the same clock, so it lands at the same moment.
    transform().SetPosition(
        Engine::Accessibility::reducedMotion
            ? Engine::Vec2::Lerp(bezierPoints[0], bezierPoints[3], bezierTime)
            : Engine::Bezier(bezierPoints[0], bezierPoints[1], bezierPoints[2], bezierPoints[3], bezierTime));
    return true;
}

}  // namespace Veldane::Game::Common
