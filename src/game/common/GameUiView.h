#pragma once
#include <memory>
#include <vector>

namespace Veldane::Game::Common {

class Goal;

// What the board shows through the game UI: moves left, goals, level number, score bar.
class GameUiView {
public:
    virtual ~GameUiView() = default;
    virtual void SetLimit(int amount) = 0;
    virtual void SetScore(int score) = 0;
    virtual void SetLevel(int level) = 0;
    virtual void SetGoals(const std::vector<std::unique_ptr<Goal>>& goals, bool scaleImages) = 0;
    virtual void InitializeProgressBar(int score1, int score2, int score3, int maxScore) = 0;
};

}  // namespace Veldane::Game::Common
