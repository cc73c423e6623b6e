#pragma once
#include <functional>
#include <string>

#include "core/Popup.h"

namespace Veldane::Engine {
class World;
class Text;
}  // namespace Veldane::Engine

namespace Veldane::Game::Popups {

// "Popups/ConfirmPopup": a question with a yes and a no. Whichever way it closes (the yes button,
// the no button, the close button, the back key), exactly one of the two answers is given.
class ConfirmPopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/ConfirmPopup";

    Engine::Text* titleText = nullptr;
    Engine::Text* bodyLines[3] = {};  // the question, wrapped over up to three lines
    Engine::Text* yesText = nullptr;

    // Fills the popup; `answer` gets true for yes, false for anything else.
    void Ask(const std::string& title, const std::string& question, const std::string& yesLabel,
             std::function<void(bool yes)> answer);
    void OnYesPressed();
    void OnNoPressed();

    void Start() override;

    static void RegisterTemplate(Engine::World& world);

private:
    void Answer(bool yes);
    std::function<void(bool)> onAnswer;
};

}  // namespace Veldane::Game::Popups
