#pragma once
#include <array>
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace Veldane::Engine {
class SpriteRenderer;
class Random;
}  // namespace Veldane::Engine

namespace Veldane::Game::Common {

// One goal icon flying from a board cell to its goal on the goal panel along a cubic curve that
// swings out to one side of the board first. Pooled; goes back to its pool on arrival.
class MissionPick final : public Engine::Component {
public:
    Engine::Vec2 targetPosition{};
    Engine::SpriteRenderer* spriteRenderer = nullptr;  // non-owning: on this object
    // Maps flight progress to the curve parameter; must reach 1 by the end of the flight.
    Engine::Ease tweenCurve = Engine::Ease::InOutSine;
    std::function<void()> onComplete;
    Engine::Random* random = nullptr;  // non-owning: the game's source, for the side of the swing
    bool isFading = false;
    float alphaValue = 0.0f;
    float fadeSpeed = 1.5f;  // alpha per fixed time step second
    float bezierTime = 0.0f;
    float flyTime = 0.0f;   // flight progress 0..1
    float pickTime = 1.0f;  // flight duration in seconds
    std::array<Engine::Vec2, 4> bezierPoints{};

    void Awake() override;
    void LateUpdate() override;
    // An icon taken off the board with its level (a rebuild) never arrives.
    void OnDisable() override;

    // Starts the flight from the icon's current position to `targetPosition`, lasting `tweenTime`
    // seconds; `onComplete` runs once, after the icon has gone back to its pool.
    void StartPick(float tweenTime, float tileW, std::function<void()> onComplete);
    bool isFlying() const { return flying; }

private:
    void SetAlpha(float alpha);
    void Arrive();

    bool flying = false;
};

}  // namespace Veldane::Game::Common
