#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Veldane::Engine {
class World;
class GameObject;
class Image;
class Text;
}  // namespace Veldane::Engine
namespace Veldane::Presentation {
class TweenHandler;
}
namespace Veldane::Game::Common {
class Goal;
class GameState;
}  // namespace Veldane::Game::Common

namespace Veldane::Game::UI {

// One goal as the goal panel and the end-of-level popups show it: the goal's icon, the amount
// still missing and, once the goal is met, a tick in place of the amount.
class GoalUiElement : public Engine::Component {
public:
    GoalUiElement() { SetReceivesUpdates(false); }

    // Non-owning links into the element's own objects.
    Engine::Image* image = nullptr;
    Presentation::TweenHandler* tweenHandler = nullptr;  // the little pop when the count changes
    Engine::Text* amountText = nullptr;
    Engine::Image* tickImage = nullptr;
    const Common::Goal* currentGoal = nullptr;  // the level's goal; lives as long as the level
    int targetAmount = 0;
    int currentAmount = 0;

    bool isCompleted() const { return completed; }

    void Awake() override;  // hides the tick
    // Shows `goal`'s icon and its whole amount.
    void Fill(const Common::Goal& goal);
    // Redraws from the final counts: the amount still missing, or the tick once it is met.
    void UpdateGoal(const Common::GameState& state);
    void SetCompletedTick(bool isCompletedNow);

    // The sprite name of a goal's icon; empty for a goal without one (a score goal).
    static std::string SpriteNameFor(const Common::Goal& goal);
    // The count of `goal`'s objects that have landed (0 for a goal that counts none).
    static int FinalCountFor(const Common::Goal& goal, const Common::GameState& state);

    // Builds an element of `size` canvas units centred at `position` under `parent`.
    static GoalUiElement& Make(Engine::World& world, Engine::GameObject& parent, Engine::Vec2 position,
                               Engine::Vec2 size = {120, 140});

private:
    bool completed = false;
};

}  // namespace Veldane::Game::UI
