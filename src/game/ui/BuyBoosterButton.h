#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "game/common/board/BoosterButtonLink.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Engine {
class GameObject;
class Image;
class Text;
class World;
}  // namespace Veldane::Engine
namespace Veldane::Game::Scenes {
class GameScene;
}

namespace Veldane::Game::UI {

// One booster of the bar under the board: its picture and the count the player owns, or a "more"
// badge at none. A press arms the booster (booster mode) or, with none left, opens the booster shop.
class BuyBoosterButton final : public Engine::Component, public Common::BoosterButtonLink {
public:
    BuyBoosterButton() { SetReceivesUpdates(false); }

    Common::BoosterType boosterType = Common::BoosterType::Lollipop;
    Scenes::GameScene* gameScene = nullptr;   // non-owning: the scene the bar belongs to
    Engine::GameObject* amountGroup = nullptr;  // shown while the player owns some
    Engine::GameObject* moreGroup = nullptr;    // shown at none: an invitation to buy
    Engine::Text* amountText = nullptr;
    Engine::Image* iconImage = nullptr;

    // --- Common::BoosterButtonLink ------------------------------------------------------------
    Common::BoosterType GetBoosterType() const override { return boosterType; }
    void UpdateAmount(int amount) override;

    void OnButtonPressed();
    int shownAmount() const { return amountShown; }

    // The booster's picture: "BoosterLollipop", "BoosterBomb", "BoosterColorBomb" ("" for others).
    static const char* IconSprite(Common::BoosterType type);
    // A button of the bar, `size` canvas units square, centred `position` from its parent's centre.
    static BuyBoosterButton& Make(Engine::World& world, Engine::GameObject& parent, Common::BoosterType type,
                                  Engine::Vec2 position, float size);

    void Awake() override;
    void OnDestroy() override;

private:
    int subscription = 0;
    int amountShown = 0;
};

}  // namespace Veldane::Game::UI
