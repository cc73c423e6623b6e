#pragma once
#include "core/Popup.h"

namespace Veldane::Engine {
class World;
}

namespace Veldane::Game::Popups {

// "Popups/GameQuitPopUp": leave the game, or look at the studio's other games.
class GameQuitPopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/GameQuitPopUp";

    void OnQuitButtonPressed();
    void OnMoreGameButtonPressed();

    static void RegisterTemplate(Engine::World& world);
};

}  // namespace Veldane::Game::Popups
