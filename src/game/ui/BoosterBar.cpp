/*
 * Builds the row of booster buttons and matches it to a level. Build and BuildBare create one
 * button for each entry of kBarOrder and store it in the slot of the same index; SetData and
 * ButtonFor later rely on that pairing to find a booster's button. SetData decides which buttons
 * are active and pushes the current stock into them.
 */
#include "game/ui/BoosterBar.h"

#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/board/GameBoard.h"
#include "game/common/level/Level.h"
#include "game/ui/BuyBoosterButton.h"

namespace Veldane::Game::UI {

using Common::BoosterType;

namespace {
// Index 0 belongs to button1, 1 to button2 and 2 to button3 in every function here, so reordering
// this list also moves the boosters along the bar.
constexpr BoosterType kBarOrder[] = {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::ColorBomb};
}

void BoosterBar::SetData(const Common::Level& level) {
    BuyBoosterButton* buttons[] = {button1, button2, button3};
    for (int i = 0; i < 3; ++i) {
        BuyBoosterButton* button = buttons[i];
        if (!button) continue;
        const auto found = level.availableBoosters.find(kBarOrder[i]);
        // A booster missing from the map is treated like one mapped to false.
        const bool available = found != level.availableBoosters.end() && found->second;
        button->gameObject().SetActive(available);
        if (available) button->UpdateAmount(Common::GameBoard::BoosterStock(kBarOrder[i]));
    }
}

BuyBoosterButton* BoosterBar::ButtonFor(int boosterType) const {
    BuyBoosterButton* buttons[] = {button1, button2, button3};
    for (int i = 0; i < 3; ++i)
        if (static_cast<int>(kBarOrder[i]) == boosterType) return buttons[i];
    return nullptr;
}

BoosterBar& BoosterBar::Build(Engine::World& world, Engine::GameObject& parent, Scenes::GameScene& scene,
                              float centreX, float bottomY) {
    // Three buttons and two gaps: 3 * 112 + 2 * 14 = 364 units.
    const float width = 3.0f * BUTTON_SIZE + 2.0f * BUTTON_GAP;
    Engine::GameObject& root = Core::UiKit::MakeRect(world, parent, "BoosterBar", {0.5f, 0.0f}, {0.5f, 0.0f},
                                                     {centreX, bottomY + BUTTON_SIZE * 0.5f},
                                                     {width, BUTTON_SIZE});
    auto& bar = root.AddComponent<BoosterBar>();
    BuyBoosterButton** slots[] = {&bar.button1, &bar.button2, &bar.button3};
    for (int i = 0; i < 3; ++i) {
        // Offsets are taken from the bar's centre, with a step of 112 + 14, so the buttons sit at
        // -126, 0 and 126.
        const float x = (static_cast<float>(i) - 1.0f) * (BUTTON_SIZE + BUTTON_GAP);
        BuyBoosterButton& button = BuyBoosterButton::Make(world, root, kBarOrder[i], {x, 0.0f}, BUTTON_SIZE);
        button.gameScene = &scene;
        *slots[i] = &button;
    }
    return bar;
}

BoosterBar& BoosterBar::BuildBare(Engine::World& world, Engine::GameObject& parent, Scenes::GameScene& scene) {
    Engine::GameObject& root = world.CreateObject("BoosterBar", &parent);
    auto& bar = root.AddComponent<BoosterBar>();
    BuyBoosterButton** slots[] = {&bar.button1, &bar.button2, &bar.button3};
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject& object = world.CreateObject(BuyBoosterButton::IconSprite(kBarOrder[i]), &root);
        // The object stays inactive until boosterType is set, because the button's Awake
        // subscribes under that type; awake earlier, it could listen to the default, Lollipop.
        object.SetActive(false);
        auto& button = object.AddComponent<BuyBoosterButton>();
        button.boosterType = kBarOrder[i];
        button.gameScene = &scene;
        object.SetActive(true);
        *slots[i] = &button;
    }
    return bar;
}

}  // namespace Veldane::Game::UI
