#pragma once
#include <functional>

#include "core/SceneChanger.h"
#include "engine/Component.h"

namespace Veldane::Engine {
class World;
class GameObject;
}  // namespace Veldane::Engine

namespace Veldane::Game::Scenes {

// "ShuffleWave": a wave that rises over the screen while a stuck board is dealt again, so the
// player never sees pieces change in place. It calls `onCovered` once when it covers the screen,
// holds a moment, drains away and removes itself.
class ShuffleWave : public Engine::Component {
public:
    static constexpr float RISE_SECONDS = 0.45f;
    static constexpr float HOLD_SECONDS = 0.25f;
    static constexpr float DRAIN_SECONDS = 0.5f;

    std::function<void()> onCovered;
    Core::SceneChanger::WavePieces pieces;  // non-owning: the wave's own fill and crest

    // How much of the screen the wave covers `seconds` after it started: 0 none, 1 all.
    static float Coverage(float seconds);

    void Update() override;

    // Builds a wave stretched over `parent` (the scene's canvas content, under the popups).
    static ShuffleWave& Create(Engine::World& world, Engine::GameObject& parent,
                               std::function<void()> onCovered);

private:
    void ApplyLook();
    float elapsed = 0.0f;
    bool covered = false;
};

}  // namespace Veldane::Game::Scenes
