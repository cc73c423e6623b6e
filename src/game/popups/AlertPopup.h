#pragma once
#include <string>

#include "core/Popup.h"

namespace Veldane::Engine {
class World;
class Text;
}  // namespace Veldane::Engine

namespace Veldane::Game::Popups {

// "Popups/AlertPopup": a title and one line of message; its buttons close it.
class AlertPopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/AlertPopup";

    Engine::Text* titleText = nullptr;
    Engine::Text* bodyText = nullptr;

    void SetTitle(const std::string& text);
    void SetText(const std::string& text);
    void OnButtonPressed() { Close(); }

    static void RegisterTemplate(Engine::World& world);
};

}  // namespace Veldane::Game::Popups
