#pragma once
#include <functional>

namespace Veldane::Engine {
class World;
class GameObject;
}  // namespace Veldane::Engine

namespace Veldane::Game::UI {

class GameUi;

// Lays out the game scene's HUD across the top of `parent` (the scene's canvas content) and the
// turn banners over the board.
class GameUiBuilder {
public:
    // Canvas units from the top of the screen that the HUD takes.
    static constexpr float HUD_HEIGHT = 284.0f;

    // The pause button ("SettingsButton", top right) is made only when `onPause` is given.
    static GameUi& Build(Engine::World& world, Engine::GameObject& parent, std::function<void()> onHome,
                         std::function<void()> onPause = nullptr);
};

}  // namespace Veldane::Game::UI
