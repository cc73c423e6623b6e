#pragma once
#include "core/Popup.h"

namespace Veldane::Engine {
class World;
}

namespace Veldane::Game::Popups {

// "Popups/AllClearLevelsPopUp": every level is cleared; its button shows the studio's other games.
class AllClearLevelPopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/AllClearLevelsPopUp";

    void OnButtonPressed();

    static void RegisterTemplate(Engine::World& world);
};

}  // namespace Veldane::Game::Popups
