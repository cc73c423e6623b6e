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
    Engine::Text* bodyText = nullptr;      // the whole message, as set (its first line shows here)
    Engine::Text* bodySecondLine = nullptr;  // the rest of a message too long for one line

    void SetTitle(const std::string& text);
    void SetText(const std::string& text);
    void OnButtonPressed() { Close(); }

    const std::string& Message() const { return message; }

    static void RegisterTemplate(Engine::World& world);

private:
    std::string message;
};

}  // namespace Veldane::Game::Popups
