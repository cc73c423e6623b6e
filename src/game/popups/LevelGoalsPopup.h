#pragma once
#include <memory>
#include <vector>

#include "core/Popup.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace Veldane::Engine {
class World;
class GameObject;
class Text;
}  // namespace Veldane::Engine
namespace Veldane::Game::Common {
class Goal;
}

namespace Veldane::Game::Popups {

// "Popups/GameStartPopUp": the level's goals before play. It closes by itself after
// `autoKillSec`, or when the player taps play or the back key; a video first grants
// `addMoveCount` extra moves. What its closing starts hangs on its first close tween.
class LevelGoalsPopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/GameStartPopUp";

    float autoKillSec = 2.4f;
    int addMoveCount = 3;
    Engine::GameObject* goalGroup = nullptr;
    Engine::Vec2 goalTemplate{120, 140};  // the size each goal element is made at
    Engine::RoutineHandle autoKillRoutine;
    bool isClosed = false;  // this popup has started its own closing
    Engine::Text* levelText = nullptr;
    Engine::Text* scoreLineText = nullptr;  // "and reach N points", under goals that leave the score out

    // One element per goal, in order; score goals are left out (the score bar shows them).
    void SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals);
    void OnViewAdsPressed();
    void CloseAndStartGame();
    // The video's reward: moves for the game scene that opened this popup.
    void AddMoveStart();
    void OnPushedBack() override;

    void Start() override;

    static void RegisterTemplate(Engine::World& world);

private:
    Engine::Routine AutoKill(float seconds);
};

}  // namespace Veldane::Game::Popups
