#pragma once
#include "game/popups/SettingsSwitches.h"

namespace Veldane::Engine {
class World;
}
namespace Veldane::Game::Scenes {
class GameScene;
}

namespace Veldane::Game::Popups {

// "Popups/InGameSettingsPopup": the pause menu of a level. The switches, play the level again, or
// back to the map. The pause button stays above it, so a second press closes it.
class InGameSettingsPopup : public SettingsSwitchesPopup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/InGameSettingsPopup";
    static constexpr const char* PAUSE_BUTTON = "SettingsButton";

    void OnReplayButtonPressed();
    void OnQuitButtonPressed();

    void Start() override;

    static void RegisterTemplate(Engine::World& world);

private:
    // Lifts the pause button out of the scene's own canvas, whose input the popups switch off,
    // and puts it on top of the canvas where it stays where it was on screen.
    void RaisePauseButton();
    Scenes::GameScene* gameScene() const;
};

}  // namespace Veldane::Game::Popups
