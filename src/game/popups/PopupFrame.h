#pragma once
#include <string>

#include "engine/Math.h"

namespace Veldane::Engine {
class World;
class GameObject;
class Text;
}  // namespace Veldane::Engine
namespace Veldane::Core {
class Popup;
}

namespace Veldane::Game::Popups {

// The common look of the game's popups: a cream board with a red ribbon carrying the title, that
// grows in with a small overshoot and shrinks away when closed.
struct PopupFrame {
    Engine::GameObject* root = nullptr;   // fills the screen; holds the popup component
    Engine::GameObject* panel = nullptr;  // the board; content goes here, in its own units (0, 0 = centre)
    Engine::Text* title = nullptr;

    // Starts a popup under `parent` (inactive until Finish, so its components wake with every link set).
    // A popup opened without an overlay brings its own dimmed backdrop (`ownBackdrop`).
    static PopupFrame Begin(Engine::World& world, Engine::GameObject* parent, const std::string& name,
                            Engine::Vec2 panelSize, const std::string& title, bool ownBackdrop = false);
    // Adds a close button at the board's top-right corner that closes `popup`.
    void AddCloseButton(Engine::World& world, Core::Popup& popup) const;
    // Hands the popup its open and close steps and wakes it.
    Engine::GameObject& Finish(Core::Popup& popup) const;
};

}  // namespace Veldane::Game::Popups
