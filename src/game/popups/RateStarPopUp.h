#pragma once
#include <array>
#include <string>

#include "core/Popup.h"
#include "engine/Routine.h"

namespace Veldane::Engine {
class World;
class Image;
}  // namespace Veldane::Engine

namespace Veldane::Game::Popups {

// "Popups/RateStarPopUp": five stars; four or five open the store page to rate the game.
class RateStarPopUp : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/RateStarPopUp";

    std::array<Engine::Image*, 5> stars{};
    std::string activeStarSprite = "star_filled";

    // Lights stars 0..starIndex, waits half a second, opens the rating page for 4 or 5, and closes.
    void OnStarPressed(int starIndex);

    static void RegisterTemplate(Engine::World& world);

private:
    Engine::Routine RateRoutine(int starIndex);
    bool rated = false;  // a second press while the first plays out is ignored
};

}  // namespace Veldane::Game::Popups
