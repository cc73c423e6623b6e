/*
 * Shows one booster's stock and turns a press into booster mode or a shop popup. Awake subscribes
 * to the manager's amount updates for the button's type, and these arrive in UpdateAmount, which
 * switches between the count and the "more" badge. OnDestroy ends the subscription. The type
 * therefore has to be set before the object wakes and must stay the same until it is destroyed.
 */
#include "game/ui/BuyBoosterButton.h"

#include <string>

#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/ComponentRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/scenes/GameScene.h"

namespace Veldane::Game::UI {

using Core::UiKit;

const char* BuyBoosterButton::IconSprite(Common::BoosterType type) {
    switch (type) {
        case Common::BoosterType::Lollipop:
            return "BoosterLollipop";
        case Common::BoosterType::Bomb:
            return "BoosterBomb";
        case Common::BoosterType::ColorBomb:
            return "BoosterColorBomb";
        case Common::BoosterType::Switch:
            break;
    }
    return "";
}

void BuyBoosterButton::Awake() {
    // Without a manager the button simply doesn't listen: subscription stays 0, which OnDestroy
    // reads as nothing to remove, and the count changes only through direct UpdateAmount calls.
    if (Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance)
        subscription = manager->SubscribeUpdateBoosterAmount(static_cast<int>(boosterType),
                                                             [this](int amount) { UpdateAmount(amount); });
}

void BuyBoosterButton::OnDestroy() {
    // The manager may already be gone at teardown, so it is looked up again rather than remembered
    // from Awake.
    if (Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance)
        if (subscription) manager->UnSubscribeUpdateBoosterAmount(static_cast<int>(boosterType), subscription);
    subscription = 0;
}

void BuyBoosterButton::UpdateAmount(int amount) {
    // A stock tampered below zero shows as none.
    amountShown = amount > 0 ? amount : 0;
    // Exactly one of the two groups is on for a given amount. The links are null on a button made
    // without pictures, where only amountShown changes.
    if (amountGroup) amountGroup->SetActive(amountShown != 0);
    if (moreGroup) moreGroup->SetActive(amountShown == 0);
    if (amountText) amountText->text = std::to_string(amountShown);
}

void BuyBoosterButton::OnButtonPressed() {
    Scenes::GameScene* scene = gameScene;
    if (!scene || !scene->board) return;
    // A press is dropped, not queued, while the board is locked or awarding.
    if (scene->board->inputLocked || scene->board->CurrentlyAwarding()) return;
    // The choice uses the stock itself, not amountShown, so a label that lags behind can't arm a
    // booster the player has run out of.
    if (Common::GameBoard::BoosterStock(boosterType) > 0) {
        scene->EnableBoosterMode(this);
        return;
    }
    Engine::ComponentRef<BuyBoosterButton> self(this);
    Engine::ComponentRef<Scenes::GameScene> owner(scene);
    scene->OpenPopup<Popups::BuyBoostersPopup>(
        Popups::BuyBoostersPopup::TEMPLATE_PATH, [self, owner](Popups::BuyBoostersPopup& popup) {
            // If button or scene is gone when the setup runs, the popup is left without a booster
            // and no banner is opened.
            BuyBoosterButton* button = self.get();
            Scenes::GameScene* s = owner.get();
            if (!button || !s) return;
            popup.SetBooster(button);
            s->OpenNativeBanner();
            // One booster for a video per level.
            if (s->isWatchedBoosterAd) popup.SetDisableAdButton();
        });
}

BuyBoosterButton& BuyBoosterButton::Make(Engine::World& world, Engine::GameObject& parent,
                                         Common::BoosterType type, Engine::Vec2 position, float size) {
    Engine::GameObject& root =
        UiKit::MakeCentered(world, parent, std::string(IconSprite(type)) + "Button", position, {size, size});
    root.SetActive(false);  // links first, then it wakes and listens to its stock
    UiKit::AddImage(root, "booster_slot");
    auto& button = root.AddComponent<BuyBoosterButton>();
    button.boosterType = type;
    Engine::ComponentRef<BuyBoosterButton> self(&button);
    UiKit::AddButton(root, [self] {
        if (BuyBoosterButton* b = self.get()) b->OnButtonPressed();
    });
    Engine::Image& icon =
        UiKit::AddImage(UiKit::MakeCentered(world, root, "Icon", {0, 2}, {size * 0.76f, size * 0.76f}), IconSprite(type));
    // Icon, badges and count refuse raycasts, which leaves the slot image on the root to receive
    // the press over the whole button.
    icon.raycastTarget = false;
    button.iconImage = &icon;

    // For a 112 unit button the badge is 47.04 wide and centred 40.32 from the middle, so it
    // reaches 63.84 and overhangs the edge at 56 by 7.84.
    const Engine::Vec2 corner{size * 0.36f, size * 0.36f};
    const float badge = size * 0.42f;
    Engine::GameObject& amount = UiKit::MakeCentered(world, root, "Amount", corner, {badge, badge});
    UiKit::AddImage(amount, "booster_count_badge").raycastTarget = false;
    Engine::GameObject& label = UiKit::MakeStretch(world, amount, "Count");
    Engine::Text& count = UiKit::AddText(label, "0", badge * 0.56f, UiKit::CREAM, true);
    count.raycastTarget = false;
    Engine::GameObject& more = UiKit::MakeCentered(world, root, "More", corner, {badge, badge});
    UiKit::AddImage(more, "booster_plus_badge").raycastTarget = false;
    button.amountGroup = &amount;
    button.moreGroup = &more;
    button.amountText = &count;
    // Starting at none hides the amount group, so the two badges, which share one corner, don't
    // show together before the real count arrives.
    button.UpdateAmount(0);
    root.SetActive(true);
    return button;
}

}  // namespace Veldane::Game::UI
