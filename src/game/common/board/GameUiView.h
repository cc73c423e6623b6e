#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "game/common/board/TurnHost.h"

namespace Veldane::Engine {
class GameObject;
}

namespace Veldane::Game::Common {

class Goal;
class GameState;

// What the board shows through the game UI: moves left, goals, level number, score bar.
class GameUiView {
public:
    virtual ~GameUiView() = default;
    virtual void SetLimit(int amount) = 0;
    virtual void SetScore(int score) = 0;
    virtual void SetLevel(int level) = 0;
    virtual void SetGoals(const std::vector<std::unique_ptr<Goal>>& goals, bool scaleImages) = 0;
    virtual void InitializeProgressBar(int score1, int score2, int score3, int maxScore) = 0;
    // Redraws every goal element from the final counts.
    virtual void UpdateGoals(const GameState& /*state*/) {}
    // World position of shown goal `index` (score goals are not shown), where its icons land;
    // nothing when no goal panel is shown.
    virtual std::optional<Engine::Vec2> GetGoalPosition(int /*index*/) const { return std::nullopt; }
    // The object of shown goal `index`, which carries the landing effect; null without a panel.
    virtual Engine::GameObject* GetGoalObject(int /*index*/) const { return nullptr; }
    // The short banners of a turn: few moves left, and the praise for a long cascade.
    virtual void ShowLimitAlert() {}
    virtual void ShowCompliment(ComplimentType /*type*/) {}
    // The level is won: the banner that says so, and a tick on every goal.
    virtual void ShowWinBanner() {}
};

}  // namespace Veldane::Game::Common
