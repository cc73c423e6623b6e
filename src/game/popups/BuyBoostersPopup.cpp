/*
 * Sells one kind of booster for coins or gives one for a watched video. SetBooster must run first:
 * it stores the button and its type, and the price, the pack size and the stock change all follow
 * from that type. A purchase spends coins and then goes through SetBoosterAmount; with too few
 * coins the coin shop opens on top instead. The video path leaves two callbacks on the scene and
 * passes the ad's result to it, so the reward arrives later through the scene.
 */
#include "game/popups/BuyBoostersPopup.h"

#include <string>

#include "core/BaseScene.h"
#include "core/ProtectedSettingsStore.h"
#include "core/SceneAudio.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupWidgets.h"
#include "game/scenes/GameScene.h"
#include "game/ui/BuyBoosterButton.h"
#include "services/AdvertiseManager.h"

namespace Veldane::Game::Popups {

using Common::BoosterType;
using Common::PuzzleMatchManager;
using Core::UiKit;
using Engine::GameObject;

namespace {
// Looks the type up without inserting it, as operator[] would; a type missing from the table gets
// the caller's fallback.
int ConfiguredFor(const std::map<BoosterType, int>& table, BoosterType type, int fallback) {
    const auto found = table.find(type);
    return found == table.end() ? fallback : found->second;
}

// Reads the saved balance directly, so it can be shown even when there is no manager or coins
// system.
int StoredCoins() {
    return Core::ProtectedSettingsStore::GetInt(Common::CoinsSystem::COINS_KEY);
}
}  // namespace

const char* BuyBoostersPopup::ShopName(BoosterType type) {
    switch (type) {
        case BoosterType::ColorBomb:
            return "Color bomb";
        case BoosterType::Bomb:
            return "Cross Bomb";
        case BoosterType::Lollipop:
            return "Hook";
        case BoosterType::Switch:
            break;
    }
    return "";
}

// Without a manager the price comes from a default-built configuration, so the popup can still be
// filled. A type the table does not list costs 0.
int BuyBoostersPopup::Cost(BoosterType type) {
    const auto* manager = PuzzleMatchManager::instance;
    const Common::GameConfiguration defaults;
    return ConfiguredFor(manager ? manager->gameConfig.ingameBoosterCost : defaults.ingameBoosterCost, type, 0);
}

// Looks up like Cost, but a type missing from the table falls back to 1, so a purchase of it still
// brings a booster.
int BuyBoostersPopup::PackSize(BoosterType type) {
    const auto* manager = PuzzleMatchManager::instance;
    const Common::GameConfiguration defaults;
    return ConfiguredFor(manager ? manager->gameConfig.ingameBoosterAmount : defaults.ingameBoosterAmount, type, 1);
}

void BuyBoostersPopup::Start() {
    Popup::Start();
    RefreshCoins();
}

// The banner is closed through the scene before the base class tears down; a scene that is already
// gone is skipped.
void BuyBoostersPopup::OnDestroy() {
    if (Core::BaseScene* scene = parentScene.get()) scene->CloseNativeBanner();
    Popup::OnDestroy();
}

// This popup does not subscribe to coin changes, so the label moves only when this is called: at
// Start and when the coin shop opened from here closes.
void BuyBoostersPopup::RefreshCoins() {
    if (numCoinsText) numCoinsText->text = UiKit::GroupThousands(StoredCoins());
}

// A null button clears the stored reference and leaves the type and the texts as they were. Each
// widget is checked on its own, so a layout lacking one still gets the rest filled.
void BuyBoostersPopup::SetBooster(UI::BuyBoosterButton* button) {
    buyButton = Engine::ComponentRef<UI::BuyBoosterButton>(button);
    if (!button) return;
    boosterType = button->boosterType;
    if (boosterInfoImage) boosterInfoImage->sprite = UI::BuyBoosterButton::IconSprite(boosterType);
    if (boosterNameText) boosterNameText->text = ShopName(boosterType);
    std::string first, second;
    // The description is split with a limit of 40 into the two labels below; both are written each
    // time, so no second line stays behind from another booster.
    Scenes::GameScene::SplitLines(Scenes::GameScene::BoosterDescription(boosterType), 40, first, second);
    if (boosterDescriptionText) boosterDescriptionText->text = first;
    if (boosterDescriptionText2) boosterDescriptionText2->text = second;
    if (boosterCostText) boosterCostText->text = UiKit::GroupThousands(Cost(boosterType));
    if (boosterAmountText) boosterAmountText->text = "x" + std::to_string(PackSize(boosterType));
}

// The parent must be a GameScene, since the coin shop is opened through it. A press while isClose
// is set is dropped, or a second tap could spend coins twice.
void BuyBoostersPopup::OnBuyButtonPressed() {
    auto* scene = dynamic_cast<Scenes::GameScene*>(parentScene.get());
    if (isClose || !scene) return;
    // Read once, so the amount compared with the balance is the amount spent.
    const int cost = Cost(boosterType);
    auto* manager = PuzzleMatchManager::instance;
    // An exact match is enough: with a price of 100, a balance of 100 buys and 99 opens the shop.
    // The shop also opens when there is no coins system to take the payment, whatever the balance.
    if (StoredCoins() >= cost && manager && manager->coinsSystem) {
        manager->coinsSystem->SpendCoins(cost);
        SetBoosterAmount(false);
        Close();
        return;
    }
    Core::SceneAudio::Current().PlaySound("Button");
    // The shop's close listener may run after this popup is gone, hence the ComponentRef. While
    // the popup lives, the listener brings the purse up to date with coins bought in the shop.
    Engine::ComponentRef<BuyBoostersPopup> self(this);
    scene->OpenOverPopup<Core::Popup>(BuyCoinsPopup::TEMPLATE_PATH, [self](Core::Popup& shop) {
        shop.onClose.AddListener([self] {
            if (BuyBoostersPopup* p = self.get()) p->RefreshCoins();
        });
    });
}

// With a scene the scene changes the stock; without one the same sum is written to the store and
// saved here. With 2 in stock and a pack of 3, the fallback writes 5, or 3 for a video.
void BuyBoostersPopup::SetBoosterAmount(bool isAd) {
    const int added = isAd ? 1 : PackSize(boosterType);
    if (Core::BaseScene* scene = parentScene.get()) {
        scene->SetBoosterAmount(boosterType, added);
    } else {
        const std::string key = Common::GameBoard::BoosterStockKey(boosterType);
        Core::ProtectedSettingsStore::SetInt(key, Core::ProtectedSettingsStore::GetInt(key) + added);
        Core::ProtectedSettingsStore::Save();
    }
    // The stock is read only after it was changed, so the button gets the new total and not just
    // the number added.
    if (UI::BuyBoosterButton* button = buyButton.get())
        button->UpdateAmount(Common::GameBoard::BoosterStock(boosterType));
}

// The flag is what OnAdButtonPressed checks; the grey sprite and the interactable switch only make
// the button look and act the part, and either may be missing.
void BuyBoostersPopup::SetDisableAdButton() {
    adButtonDisabled = true;
    if (adButtonImage) adButtonImage->sprite = "button_grey";
    if (adButton)
        if (auto* press = adButton->GetComponent<Engine::Button>()) press->interactable = false;
}

void BuyBoostersPopup::OnAdButtonPressed() {
    Core::BaseScene* scene = parentScene.get();
    if (isClose || adButtonDisabled || !scene) return;
    // The popup refuses the back key while the video is under way; onReceiveAd below lifts this.
    isCanBack = false;
    Engine::ComponentRef<BuyBoostersPopup> self(this);
    Engine::ComponentRef<Core::BaseScene> owner(scene);
    // The scene keeps this callback and can outlive the popup, so both are held by reference and
    // checked. If the popup is gone, no booster is given. The ad button is disabled before the
    // booster is added, and the flag on the GameScene records the watched video beyond this
    // popup's life.
    scene->adFinishedAction = [self, owner] {
        BuyBoostersPopup* p = self.get();
        if (!p) return;
        if (auto* game = dynamic_cast<Scenes::GameScene*>(owner.get())) game->isWatchedBoosterAd = true;
        p->SetDisableAdButton();
        p->SetBoosterAmount(true);
        p->Close();
    };
    scene->onReceiveAd = [self] {
        if (BuyBoostersPopup* p = self.get()) p->isCanBack = true;
    };
    // Started last, so both callbacks are in place whenever the result comes. The lambda holds
    // only the scene, which handles the result even if this popup has gone by then.
    Core::AdvertiseManager::StartAdvertiseReward([owner](Core::AdResult result) {
        if (Core::BaseScene* s = owner.get()) s->HandleAdResult(result);
    });
}

void BuyBoostersPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(TEMPLATE_PATH, [](Engine::World& w, GameObject* parent) -> GameObject& {
        PopupFrame frame = PopupFrame::Begin(w, parent, "BuyBoostersPopup", {620, 760}, "More Boosters");
        auto& popup = frame.root->AddComponent<BuyBoostersPopup>();
        popup.isCanBack = true;
        GameObject& panel = *frame.panel;
        Engine::ComponentRef<BuyBoostersPopup> self(&popup);
        // Turns a member function into a button callback. The inner lambda copies the reference
        // and the member pointer, so it stays valid after this builder returns and does nothing
        // once the popup is gone.
        auto bind = [self](void (BuyBoostersPopup::*action)()) {
            return [self, action] {
                if (BuyBoostersPopup* p = self.get()) (p->*action)();
            };
        };

        // The purse, top left under the ribbon.
        GameObject& purse = UiKit::MakeCentered(w, panel, "Purse", {-150, 250}, {220, 64});
        UiKit::AddImage(purse, "panel_dark").raycastTarget = false;
        UiKit::MakeImage(w, purse, "Coin", "coin", {-78, 0}, {54, 54});
        // The "0" stands until Start reads the balance.
        popup.numCoinsText = UiKit::MakeLabel(w, purse, "Coins", "0", {24, 0}, {150, 50}, 36, UiKit::CREAM, true)
                                 .GetComponent<Engine::Text>();

        UiKit::MakeImage(w, panel, "Glow", "fx_glow", {0, 110}, {280, 280})
            .GetComponent<Engine::Image>()
            ->color = Engine::Color::Hex(0xFFE27A, 0.7f);
        popup.coinParticles = &UiKit::MakeImage(w, panel, "CoinParticles", "fx_spark", {0, 110}, {260, 260});
        PopupWidgets::Breathe(w, *popup.coinParticles, 1.1f, 0.8f);
        popup.boosterInfoImage =
            UiKit::MakeImage(w, panel, "BoosterInfo", "", {0, 110}, {180, 180}).GetComponent<Engine::Image>();
        popup.boosterAmountText = UiKit::MakeLabel(w, panel, "PackSize", "x1", {92, 40}, {120, 60}, 48,
                                                   UiKit::GOLD, true)
                                      .GetComponent<Engine::Text>();
        popup.boosterNameText = UiKit::MakeLabel(w, panel, "BoosterName", "", {0, -20}, {560, 60}, 46,
                                                 UiKit::INK)
                                    .GetComponent<Engine::Text>();
        popup.boosterDescriptionText =
            UiKit::MakeLabel(w, panel, "BoosterDescription", "", {0, -78}, {560, 40}, 28, UiKit::INK)
                .GetComponent<Engine::Text>();
        popup.boosterDescriptionText2 =
            UiKit::MakeLabel(w, panel, "BoosterDescription2", "", {0, -114}, {560, 40}, 28, UiKit::INK)
                .GetComponent<Engine::Text>();

        GameObject& buy = UiKit::MakeTextButton(w, panel, "BuyButton", "button_green", "", {-140, -250},
                                                {250, 110}, bind(&BuyBoostersPopup::OnBuyButtonPressed), 44);
        // The coin and the price lie over the buy button; with raycastTarget off they do not catch
        // taps meant for it.
        UiKit::MakeImage(w, buy, "Coin", "coin", {-66, 4}, {60, 60})
            .GetComponent<Engine::Image>()
            ->raycastTarget = false;
        // The "100" is only a starting text: SetBooster replaces it with the configured price.
        popup.boosterCostText = UiKit::MakeLabel(w, buy, "Cost", "100", {30, 4}, {150, 60}, 44, UiKit::CREAM, true)
                                    .GetComponent<Engine::Text>();
        popup.boosterCostText->raycastTarget = false;

        GameObject& ad = PopupWidgets::MakeVideoButton(w, panel, "AdButton", "button_orange", "+1", {140, -250},
                                                       {250, 110}, bind(&BuyBoostersPopup::OnAdButtonPressed), 44);
        popup.adButton = &ad;
        // This is the button's own background image, so SetDisableAdButton greys the whole button
        // by changing its sprite.
        popup.adButtonImage = ad.GetComponent<Engine::Image>();
        frame.AddCloseButton(w, popup);
        return frame.Finish(popup);
    });
}

}  // namespace Veldane::Game::Popups
