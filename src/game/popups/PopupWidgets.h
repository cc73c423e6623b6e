#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Veldane::Engine {
class World;
class GameObject;
class Text;
}  // namespace Veldane::Engine
namespace Veldane::Core {
class RewardedAdButton;
}
namespace Veldane::Game::Common {
class Goal;
class GameState;
}
namespace Veldane::Core {
class BaseScene;
}
namespace Veldane::Game::UI {
class GoalUiElement;
}

namespace Veldane::Game::Popups {

// Pieces the end-of-level and shop popups share, so they look alike.
struct PopupWidgets {
    // A coins-for-a-video button: an orange face with the video mark, a coin and `label`, and in
    // its place during the reward-video cool-down a dark plate counting the time down. The face
    // runs `onClick`; the caller hands the returned button its scene.
    static Core::RewardedAdButton& MakeVideoOffer(Engine::World& world, Engine::GameObject& parent,
                                                  const std::string& name, Engine::Vec2 position,
                                                  Engine::Vec2 size, const std::string& label,
                                                  std::function<void()> onClick);
    // A button with the video mark on its left and `label` beside it.
    static Engine::GameObject& MakeVideoButton(Engine::World& world, Engine::GameObject& parent,
                                               const std::string& name, const std::string& sprite,
                                               const std::string& label, Engine::Vec2 position,
                                               Engine::Vec2 size, std::function<void()> onClick,
                                               float fontSize = 36.0f);
    // Goal elements of `size` in one centred row under `group`, a little apart.
    static std::vector<UI::GoalUiElement*> LayoutGoals(Engine::World& world, Engine::GameObject& group,
                                                       const std::vector<const Common::Goal*>& goals,
                                                       Engine::Vec2 size);
    // Centres of `count` elements of `width` in a centred row, `gap` apart.
    static std::vector<float> RowCentres(int count, float width, float gap);
    // Lays out every goal, score goals included, each showing what is still missing (or its tick).
    static std::vector<UI::GoalUiElement*> LayoutGoalProgress(Engine::World& world, Engine::GameObject& group,
                                                              const std::vector<std::unique_ptr<Common::Goal>>& goals,
                                                              const Common::GameState& state, Engine::Vec2 size);
    // What a finished coins-for-a-video offer pays: the cool-down starts, the configured coins are
    // added, the reward notice opens over `scene` and the offer's panel goes (`offerPanel` is cleared).
    static void PayCoinsForVideo(Core::BaseScene* scene, Engine::GameObject*& offerPanel);
    // A slow breathing scale on `object`, forever (until the object goes).
    static void Breathe(Engine::World& world, Engine::GameObject& object, float scale, float seconds);
};

}  // namespace Veldane::Game::Popups
