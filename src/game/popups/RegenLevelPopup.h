#pragma once
#include "core/Popup.h"
#include "engine/Routine.h"

namespace Veldane::Engine {
class World;
class Text;
}  // namespace Veldane::Engine

namespace Veldane::Game::Popups {

// "Popups/RegenLevelPopup": shown while a board without moves is dealt again. Its dots count up
// and it closes itself; the back key does nothing meanwhile.
class RegenLevelPopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/RegenLevelPopup";
    static constexpr float DOT_SECONDS = 0.4f;  // each of "." ".." "..." shows this long
    static constexpr int MAX_DOT_ROUNDS = 100;

    RegenLevelPopup() {
        destroyDelay = 1.5f;
        closeBackDelay = 0.1f;
    }

    Engine::Text* text = nullptr;  // non-owning: the label on the popup's board
    float autoKillTime = 1.5f;     // seconds from opening until it closes itself

    void Start() override;
    void OnPushedBack() override {}

    static void RegisterTemplate(Engine::World& world);

private:
    Engine::Routine CountDots();
    Engine::Routine CloseLater();
};

}  // namespace Veldane::Game::Popups
