#include "game/popups/BuyCoinsPopup.h"

#include <string>

#include "core/BaseScene.h"
#include "core/ResourceManager.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/CoinsSystem.h"
#include "game/common/PuzzleMatchManager.h"
#include "game/popups/IapItemUI.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupWidgets.h"
#include "services/RewardedAdButton.h"

namespace Veldane::Game::Popups {

using Common::IapItemKind;
using Common::PuzzleMatchManager;
using Core::UiKit;
using Engine::GameObject;

std::string BuyCoinsPopup::GroupThousands(int value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -static_cast<long long>(value) : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

void BuyCoinsPopup::Start() {
    Popup::Start();
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    if (manager && manager->coinsSystem) {
        OnCoinsChanged(manager->coinsSystem->Coins());
        Engine::ComponentRef<BuyCoinsPopup> self(this);
        coinToken = manager->coinsSystem->Subscribe([self](int coins) {
            if (BuyCoinsPopup* p = self.get()) p->OnCoinsChanged(coins);
        });
        subscribed = true;
    }
    if (manager) {
        for (const Common::IapItem& item : manager->gameConfig.iapItems) {
            for (IapItemUI* row : iapItemUIs) {
                if (!row || row->productId != item.storeId) continue;
                row->Initialize(item, parentScene.get());
                if (item.bestValue || item.hotPopular) PlaceTag(*row, item.bestValue);
                break;
            }
        }
    }
    if (rewardedAdButton) rewardedAdButton->scene = parentScene.get();
}

void BuyCoinsPopup::OnDestroy() {
    if (subscribed)
        if (PuzzleMatchManager* manager = PuzzleMatchManager::instance; manager && manager->coinsSystem)
            manager->coinsSystem->Unsubscribe(coinToken);
    subscribed = false;
    Popup::OnDestroy();
}

void BuyCoinsPopup::PlaceTag(IapItemUI& row, bool best) {
    if (!row.tagBorn) return;
    GameObject& tag = UiKit::MakeCentered(world(), *row.tagBorn, best ? "BestValueTag" : "HotTag", {0, 0}, {150, 50});
    UiKit::AddImage(tag, best ? "badge_best" : "badge_hot").raycastTarget = false;
    UiKit::MakeLabel(world(), tag, "Text", best ? "BEST VALUE" : "HOT", {0, 2}, {140, 40}, 24,
                     Engine::Color::White(), true);
}

void BuyCoinsPopup::OnCoinsChanged(int numCoins) {
    if (numCoinsText) numCoinsText->text = GroupThousands(numCoins);
}

void BuyCoinsPopup::OpenLoadingPopup() {
    if (Core::ResourceManager::instance) Core::ResourceManager::instance->CreateLoadingUI();
}

void BuyCoinsPopup::CloseLoadingPopup() {
    if (Core::ResourceManager::instance) Core::ResourceManager::instance->HideLoading();
}

void BuyCoinsPopup::OnRestorePurchaseButtonPressed() {
    for (IapItemUI* row : iapItemUIs)
        if (row) row->RestorePurchase();
    if (Core::BaseScene* scene = parentScene.get()) {
        std::function<void()> onNoAds;
        onNoAds.swap(scene->onNoAds);
        if (onNoAds) onNoAds();
    }
}

// --- the template ---------------------------------------------------------------------------------

namespace {

constexpr float kRowWidth = 600.0f;
constexpr float kRowHeight = 112.0f;

template <class Row>
Row& MakeRow(Engine::World& w, GameObject& parent, const Common::IapItem& item, float y, const char* icon) {
    GameObject& object = UiKit::MakeCentered(w, parent, "Row_" + item.storeId, {0, y}, {kRowWidth, kRowHeight});
    UiKit::AddImage(object, "panel_inner").raycastTarget = false;
    Row& row = object.AddComponent<Row>();
    row.productId = item.storeId;
    UiKit::MakeImage(w, object, "Icon", icon, {-kRowWidth * 0.5f + 64, 0}, {96, 90});
    row.tagBorn = &UiKit::MakeCentered(w, object, "TagBorn", {-kRowWidth * 0.5f + 90, kRowHeight * 0.5f - 6}, {10, 10});
    Engine::ComponentRef<IapItemUI> self(&row);
    UiKit::MakeTextButton(w, object, "BuyButton", "button_green", "Buy", {kRowWidth * 0.5f - 90, 0}, {150, 84},
                          [self] {
                              if (IapItemUI* r = self.get()) r->OnPurchaseButtonPressed();
                          },
                          34);
    return row;
}

IapItemUI& MakeGoldRow(Engine::World& w, GameObject& parent, const Common::IapItem& item, float y) {
    auto& row = MakeRow<IapItemUIGold>(w, parent, item, y, "coin_stack");
    row.getCoinText = UiKit::MakeLabel(w, row.gameObject(), "Coins", "", {-40, 14}, {280, 56}, 44, UiKit::GOLD, true)
                          .GetComponent<Engine::Text>();
    row.bonusCoinText = UiKit::MakeLabel(w, row.gameObject(), "Bonus", "", {-40, -30}, {280, 34}, 26, UiKit::INK)
                            .GetComponent<Engine::Text>();
    return row;
}

IapItemUI& MakePackRow(Engine::World& w, GameObject& parent, const Common::IapItem& item, float y) {
    auto& row = MakeRow<IapItemUIPack>(w, parent, item, y, "coin_chest");
    GameObject& object = row.gameObject();
    row.descriptionText = UiKit::MakeLabel(w, object, "Name", "", {-60, 32}, {300, 36}, 28, UiKit::INK)
                              .GetComponent<Engine::Text>();
    row.getCoinText = UiKit::MakeLabel(w, object, "Coins", "", {100, 32}, {150, 36}, 30, UiKit::GOLD, true)
                          .GetComponent<Engine::Text>();
    Engine::Text** counts[] = {&row.hookNumText, &row.crossNumText, &row.colorbombNumText};
    const char* icons[] = {"BoosterLollipop", "BoosterBomb", "BoosterColorBomb"};
    for (int i = 0; i < 3; ++i) {
        const float x = -150.0f + 100.0f * static_cast<float>(i);
        UiKit::MakeImage(w, object, std::string("Booster") + std::to_string(i), icons[i], {x, -22}, {56, 56});
        *counts[i] = UiKit::MakeLabel(w, object, std::string("Count") + std::to_string(i), "", {x + 42, -26}, {60, 36},
                                      28, UiKit::INK)
                         .GetComponent<Engine::Text>();
    }
    // The buy button is the offer; once owned a stamp takes its place.
    for (Engine::Transform* child : object.transform().children())
        if (child->gameObject().name() == "BuyButton") row.packBundle = &child->gameObject();
    GameObject& owned = UiKit::MakeCentered(w, object, "Purchased", {kRowWidth * 0.5f - 90, 0}, {150, 84});
    UiKit::AddImage(owned, "panel_dark").raycastTarget = false;
    UiKit::MakeImage(w, owned, "Tick", "goal_tick", {-44, 0}, {48, 48});
    UiKit::MakeLabel(w, owned, "Text", "Owned", {18, 0}, {100, 40}, 28, UiKit::CREAM, true);
    owned.SetActive(false);
    row.purchasedBundle = &owned;
    return row;
}

}  // namespace

void BuyCoinsPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(TEMPLATE_PATH, [](Engine::World& w, GameObject* parent) -> GameObject& {
        PopupFrame frame = PopupFrame::Begin(w, parent, "BuyCoinsPopup", {660, 1100}, "Treasure Shop");
        auto& popup = frame.root->AddComponent<BuyCoinsPopup>();
        GameObject& panel = *frame.panel;
        Engine::ComponentRef<BuyCoinsPopup> self(&popup);

        GameObject& balance = UiKit::MakeCentered(w, panel, "Balance", {0, 420}, {260, 64});
        UiKit::AddImage(balance, "panel_dark").raycastTarget = false;
        UiKit::MakeImage(w, balance, "Coin", "coin", {-100, 0}, {56, 56});
        popup.numCoinsText = UiKit::MakeLabel(w, balance, "Count", "0", {16, 0}, {200, 50}, 36, UiKit::CREAM, true)
                                 .GetComponent<Engine::Text>();

        // One row per shop item of the configuration, each carrying its product.
        popup.iapItemsParent = &UiKit::MakeCentered(w, panel, "Items", {0, 20}, {kRowWidth, 740});
        const auto* manager = PuzzleMatchManager::instance;
        if (manager) {
            const auto& items = manager->gameConfig.iapItems;
            const float step = kRowHeight + 10.0f;
            const float top = step * static_cast<float>(items.size() - 1) * 0.5f;
            for (size_t i = 0; i < items.size(); ++i) {
                const float y = top - step * static_cast<float>(i);
                IapItemUI& row = items[i].itemKind == IapItemKind::Gold
                                     ? MakeGoldRow(w, *popup.iapItemsParent, items[i], y)
                                     : MakePackRow(w, *popup.iapItemsParent, items[i], y);
                popup.iapItemUIs.push_back(&row);
            }
        }

        GameObject& footer = UiKit::MakeCentered(w, panel, "Footer", {0, -440}, {600, 110});
        UiKit::MakeTextButton(w, footer, "RestoreButton", "button_blue", "Restore", {-170, 0}, {220, 86},
                              [self] {
                                  if (BuyCoinsPopup* p = self.get()) p->OnRestorePurchaseButtonPressed();
                              },
                              32);
        Core::RewardedAdButton* rewarded = nullptr;
        rewarded = &PopupWidgets::MakeVideoOffer(
            w, footer, "RewardedAdButton", {130, 0}, {270, 90},
            "+" + std::to_string(manager ? manager->gameConfig.rewardedAdCoins : 0), [self] {
                if (BuyCoinsPopup* p = self.get())
                    if (p->rewardedAdButton) p->rewardedAdButton->ShowRewardedAd();
            });
        popup.rewardedAdButton = rewarded;
        frame.AddCloseButton(w, popup);
        return frame.Finish(popup);
    });
}

}  // namespace Veldane::Game::Popups
