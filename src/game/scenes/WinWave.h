#pragma once
#include <functional>

#include "core/SceneChanger.h"
#include "engine/Component.h"

namespace Veldane::Engine {
class World;
class GameObject;
}  // namespace Veldane::Engine

namespace Veldane::Game::Scenes {

// The wave that opens the award of a won level: clear water swells up from the sand over the
// lower board and runs back out, then calls `onEndWave` once and removes itself. It takes no
// presses, so the player can already hold on to speed up what follows.
class WinWave : public Engine::Component {
public:
    static constexpr float RISE_SECONDS = 0.5f;
    static constexpr float DRAIN_SECONDS = 0.6f;
    static constexpr float PEAK_COVERAGE = 0.42f;  // of the screen's height
    static constexpr float ALPHA = 0.55f;

    std::function<void()> onEndWave;
    Core::SceneChanger::WavePieces pieces;  // non-owning: the wave's own fill and crest

    // How much of the screen the wave covers `seconds` after it started.
    static float Coverage(float seconds);

    void Update() override;

    // Builds the wave stretched over `parent` (the scene's canvas content, under the popups).
    static WinWave& Create(Engine::World& world, Engine::GameObject& parent, std::function<void()> onEndWave);

private:
    float elapsed = 0.0f;
};

}  // namespace Veldane::Game::Scenes
