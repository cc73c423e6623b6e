#include "game/common/match/MissionPick.h"

#include "core/ObjectPool.h"
#include "engine/Accessibility.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace Veldane::Game::Common {

namespace {
constexpr float kSwingCells = 4.5f;  // how far out, in cells, the curve swings before turning
}

void MissionPick::Awake() {
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<Engine::SpriteRenderer>();
}

void MissionPick::StartPick(float tweenTime, float tileW, std::function<void()> action) {
    onComplete = std::move(action);
    alphaValue = 0.0f;
    isFading = true;
    SetAlpha(0.0f);
    bezierTime = 0.0f;
    flyTime = 0.0f;
    pickTime = tweenTime;
    const Engine::Vec2 p0 = transform().position();
    const bool right = random ? random->Range(2) == 0 : true;
    const float side = (right ? kSwingCells : -kSwingCells) * tileW;
    // The middle points use absolute x: the icon swings toward one side of the board's centre.
    bezierPoints = {p0, Engine::Vec2{side, p0.y}, Engine::Vec2{side, targetPosition.y}, targetPosition};
    flying = true;
}

void MissionPick::LateUpdate() {
    if (!flying) return;
    if (isFading) {
        // The fade follows the fixed step, so it looks the same at any frame rate.
        alphaValue += fadeSpeed * world().time().fixedDeltaTime;
        if (alphaValue >= 1.0f) {
            alphaValue = 1.0f;
            isFading = false;
        }
        SetAlpha(alphaValue);
    }
    flyTime += pickTime > 0.0f ? world().time().deltaTime / pickTime : 1.0f;
    bezierTime = Engine::Evaluate(tweenCurve, Engine::Clamp01(flyTime));
    if (flyTime >= 1.0f) bezierTime = 1.0f;
    // Reduced motion flies straight, on the same clock, so it lands at the same moment.
    transform().SetPosition(
        Engine::Accessibility::reducedMotion
            ? Engine::Vec2::Lerp(bezierPoints[0], bezierPoints[3], bezierTime)
            : Engine::Bezier(bezierPoints[0], bezierPoints[1], bezierPoints[2], bezierPoints[3], bezierTime));
    if (bezierTime >= 1.0f) Arrive();
}

void MissionPick::OnDisable() {
    flying = false;
    isFading = false;
    onComplete = nullptr;
}

void MissionPick::Arrive() {
    flying = false;
    isFading = false;
    // Taken out before it runs: the action may launch the next icon from this same pool.
    std::function<void()> action = std::move(onComplete);
    onComplete = nullptr;
    if (auto* marker = gameObject().GetComponent<Core::PooledObject>()) marker->ReturnObject();
    if (action) action();
}

void MissionPick::SetAlpha(float alpha) {
    if (!spriteRenderer) return;
    Engine::Color c = spriteRenderer->color;
    c.a = alpha;
    spriteRenderer->color = c;
}

}  // namespace Veldane::Game::Common
