#pragma once
#include "engine/Component.h"

namespace Veldane::Engine {
class GameObject;
class World;
}  // namespace Veldane::Engine
namespace Veldane::Game::Common {
class Level;
}
namespace Veldane::Game::Scenes {
class GameScene;
}

namespace Veldane::Game::UI {

class BuyBoosterButton;

// The bar under the board: the Hook, the Cross Bomb and the Rainbow Bomb, each shown only where
// the level offers it, with the count the player owns.
class BoosterBar final : public Engine::Component {
public:
    static constexpr float BUTTON_SIZE = 112.0f;  // canvas units
    static constexpr float BUTTON_GAP = 14.0f;

    BoosterBar() { SetReceivesUpdates(false); }

    // Non-owning: the bar's own buttons (button4 has no booster and stays as built).
    BuyBoosterButton* button1 = nullptr;
    BuyBoosterButton* button2 = nullptr;
    BuyBoosterButton* button3 = nullptr;
    BuyBoosterButton* button4 = nullptr;

    // Shows the buttons of the boosters the level offers, with their stored counts; hides the others.
    void SetData(const Common::Level& level);
    // The button that arms `type`, shown or not; null for a booster without a button.
    BuyBoosterButton* ButtonFor(int boosterType) const;

    // The bar with its buttons, its centre `centreX` canvas units right of the middle of `parent`
    // and its bottom edge `bottomY` above the parent's.
    static BoosterBar& Build(Engine::World& world, Engine::GameObject& parent, Scenes::GameScene& scene,
                             float centreX, float bottomY);
    // The same buttons without pictures, for a scene that is never drawn.
    static BoosterBar& BuildBare(Engine::World& world, Engine::GameObject& parent, Scenes::GameScene& scene);
};

}  // namespace Veldane::Game::UI
