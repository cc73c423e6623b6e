#pragma once
#include <array>
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace Veldane::Engine {
class Random;
class SpriteRenderer;
}  // namespace Veldane::Engine

namespace Veldane::Game::Common {

// A flying fish: leaps from its bomb to the target along an arc that bulges to one side by half
// the distance, and calls its completion action on arrival, after it went back to its pool. The
// board advances its fish in flight after the other per-frame updates, so an idle fish in a pool
// costs the frame nothing.
class FishMove final : public Engine::Component {
public:
    FishMove() { SetReceivesUpdates(false); }

    Engine::SpriteRenderer* spriteRenderer = nullptr;       // taken on creation from the object or its child
    Engine::Ease tweenCurveLong = Engine::Ease::InOutSine;  // flight progress to curve parameter
    Engine::Vec2 targetPosition{};
    float tweenTimeDistanceRate = 0.14f;  // seconds per world unit; a flight lasts one second at least
    Engine::Random* random = nullptr;     // non-owning: picks the side of the arc; none: always the left
    std::function<void()> onComplete;
    std::array<Engine::Vec2, 4> bezierPoints{};
    float bezierTime = 0.0f;
    float flyTime = 0.0f;
    float tweenTime = 0.0f;  // seconds for the whole flight

    void Awake() override;
    void OnDisable() override;
    // `standardDistance` is carried for the templates and does not change the flight.
    void StartFish(float standardDistance, std::function<void()> action);
    bool isFlying() const { return flying; }
    // Advances the flight by `deltaTime` seconds; false once it has landed (or was taken off).
    bool Advance(float deltaTime);

private:
    bool flying = false;
};

}  // namespace Veldane::Game::Common
