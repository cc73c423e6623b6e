#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace Veldane::Engine {
class SpriteRenderer;
class Transform;
class World;
}  // namespace Veldane::Engine

namespace Veldane::Game::Common {

// The hook that brings a booster to its cell: it swings in on a rope from above, strikes the cell
// (the moment its listeners hear, which is when the booster's effect happens) and is pulled up
// out of sight. Its object stands on the struck cell; lengths are in cells.
class BoosterHookAnimation final : public Engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "BoosterUseHook";

    BoosterHookAnimation() { SetReceivesUpdates(false); }

    // Set by the template (non-owning: its own children).
    Engine::Transform* pivot = nullptr;  // where the rope hangs from; it turns
    Engine::SpriteRenderer* rope = nullptr;
    Engine::SpriteRenderer* hook = nullptr;

    float cellSize = 1.0f;       // world units of a cell, from the board
    float ropeCells = 4.5f;      // from the pivot to the hook's claw
    float swingSeconds = 0.55f;  // from the first sight to the strike
    float liftSeconds = 0.35f;
    float swingDegrees = 55.0f;  // the first swing's reach

    // The strike's listeners (the animation's event).
    void RemoveAllListeners() { strikeListeners.clear(); }
    void AddListener(std::function<void()> listener) { strikeListeners.push_back(std::move(listener)); }
    // Shows the hook and plays its swing; a swing already under way starts over.
    void Play();
    bool isPlaying() const { return static_cast<bool>(swing); }
    // The rope's angle now, in degrees (0 hangs straight down).
    float swingAngle() const;

    static void RegisterTemplate(Engine::World& world, int sortingLayer, int sortingOrder);

private:
    Engine::Routine Swing();
    void Pose(float angle, float lift, float alpha);
    void Strike();

    std::vector<std::function<void()>> strikeListeners;
    Engine::RoutineHandle swing;
};

}  // namespace Veldane::Game::Common
