#pragma once
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "game/popups/EndGamePopup.h"

namespace Veldane::Engine {
class World;
class Image;
}  // namespace Veldane::Engine
namespace Veldane::Game::Common {
class Goal;
class GameState;
}  // namespace Veldane::Game::Common
namespace Veldane::Game::UI {
class GoalUiElement;
}

namespace Veldane::Game::Popups {

// "Popups/GameOverPopUp": the goals with what is still missing; replay, a new try that starts
// with a special jewel on the board for a video, or the back key to the map.
class LosePopup : public EndGamePopup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/GameOverPopUp";

    Engine::Image* adsBoosterIcon = nullptr;
    int boosterTypeIndex = -1;  // 0 line jewel, 1 crash jewel, 2 fish bomb, 3 colour bomb; -1 until drawn
    Engine::Vec2 goalTemplate{120, 140};  // the size each goal element is made at
    std::vector<UI::GoalUiElement*> goalElements;

    // Every goal, score goals too, each showing what is still missing or its tick.
    void SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals,
                  const Common::GameState& gameState);
    void OnAdButtonPressed();
    void OnPushedBack() override;

    void Start() override;

    static void RegisterTemplate(Engine::World& world);
};

}  // namespace Veldane::Game::Popups
