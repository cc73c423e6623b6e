#pragma once
#include <cstdint>
#include <string>

#include "core/Popup.h"

namespace Veldane::Engine {
class World;
class Text;
class Image;
}  // namespace Veldane::Engine

namespace Veldane::Game::Popups {

// "Popups/AchievementsPopup": the player's account and every voyage milestone, with how far it
// has come and the day it was reached. Opened by the map's trophy button and from the settings.
class AchievementsPopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/AchievementsPopup";
    static constexpr int ROWS = 7;

    struct Row {
        Engine::Image* badge = nullptr;
        Engine::Text* title = nullptr;
        Engine::Text* detail = nullptr;    // what it asks for
        Engine::Text* progress = nullptr;  // "100%" and the day, or how far it is
    };
    Engine::Text* playerText = nullptr;
    Row rows[ROWS];

    // Reads the account from the game service in use and fills the rows.
    void Refresh();
    void Start() override;

    // "26 Dec 2026" in local time.
    static std::string FormatDay(int64_t secondsSinceEpoch);

    static void RegisterTemplate(Engine::World& world);
};

}  // namespace Veldane::Game::Popups
