/*
 * Shows the coin balance and a list of shop items, and passes purchases, restores and video
 * rewards on to the widgets that carry them out. The work is split in two: the template builder
 * creates one row per configured item and stamps it with the product id, then Start matches rows
 * to items by that id and fills them in. Start also subscribes to the coins system, so the balance
 * follows each change until OnDestroy unsubscribes. The configuration must therefore be there when
 * the builder runs, or there are no rows for Start to fill.
 */
#include "game/popups/BuyCoinsPopup.h"

#include <string>

#include "core/BaseScene.h"
#include "core/ProtectedSettingsStore.h"
#include "core/ResourceManager.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/popups/IapItemUI.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupWidgets.h"
#include "services/AdvertiseManager.h"
#include "services/RewardedAdButton.h"

namespace Veldane::Game::Popups {

using Common::IapItemKind;
using Common::PuzzleMatchManager;
using Core::UiKit;
using Engine::GameObject;

void BuyCoinsPopup::Start() {
    Popup::Start();
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    if (manager && manager->coinsSystem) {
        // Shows the present balance at once, so the label need not wait for the first change.
        OnCoinsChanged(manager->coinsSystem->Coins());
        Engine::ComponentRef<BuyCoinsPopup> self(this);
        coinToken = manager->coinsSystem->Subscribe([self](int coins) {
            if (BuyCoinsPopup* p = self.get()) p->OnCoinsChanged(coins);
        });
        // A separate flag is kept because the token's value alone does not tell whether there is a
        // subscription to end.
        subscribed = true;
    }
    if (manager) {
        // For each item the search stops at the first row with its store id; an item without a row
        // is passed over. The row gets the whole item and the scene here, since the builder gave
        // it only the id.
        for (const Common::IapItem& item : manager->gameConfig.iapItems) {
            for (IapItemUI* row : iapItemUIs) {
                if (!row || row->productId != item.storeId) continue;
                row->Initialize(item, parentScene.get());
                // One tag at most per item: when both marks are set, bestValue is passed on and
                // the best-value tag wins over the hot one.
                if (item.bestValue || item.hotPopular) PlaceTag(*row, item.bestValue);
                break;
            }
        }
    }
    // The video button gets its scene here, as the template does not set it.
    if (rewardedAdButton) rewardedAdButton->scene = parentScene.get();
}

// The manager is looked up again because it may have gone since Start; then there is nothing to
// unsubscribe from. Clearing the flag keeps a second call from using the token again.
void BuyCoinsPopup::OnDestroy() {
    if (subscribed)
        if (PuzzleMatchManager* manager = PuzzleMatchManager::instance; manager && manager->coinsSystem)
            manager->coinsSystem->Unsubscribe(coinToken);
    subscribed = false;
    Popup::OnDestroy();
}

// A row without an anchor gets no tag. The tag becomes a child of that anchor, so it keeps its
// place on the row.
void BuyCoinsPopup::PlaceTag(IapItemUI& row, bool best) {
    if (!row.tagBorn) return;
    GameObject& tag =
        UiKit::MakeCentered(world(), *row.tagBorn, best ? "BestValueTag" : "HotTag", {0, 0}, {170, 44});
    UiKit::AddImage(tag, best ? "badge_best" : "badge_hot").raycastTarget = false;
    UiKit::MakeLabel(world(), tag, "Text", best ? "BEST VALUE" : "HOT", {8, 2}, {150, 36}, 22,
                     Engine::Color::White(), true);
}

void BuyCoinsPopup::OnCoinsChanged(int numCoins) {
    if (numCoinsText) numCoinsText->text = UiKit::GroupThousands(numCoins);
}

// Does nothing without a resource manager, and so does its counterpart CloseLoadingPopup.
void BuyCoinsPopup::OpenLoadingPopup() {
    if (Core::ResourceManager::instance) Core::ResourceManager::instance->CreateLoadingUI();
}

void BuyCoinsPopup::CloseLoadingPopup() {
    if (Core::ResourceManager::instance) Core::ResourceManager::instance->HideLoading();
}

// Asks every row to restore its purchase, then reads whether adverts are off: from the advert
// manager if there is one, otherwise from the saved "NoAds" text, which must be exactly "True".
void BuyCoinsPopup::OnRestorePurchaseButtonPressed() {
    for (IapItemUI* row : iapItemUIs)
        if (row) row->RestorePurchase();
    // Only a restore that did remove the adverts hides the map's no-ads button.
    const bool adsRemoved = Core::AdvertiseManager::instance
                                ? Core::AdvertiseManager::instance->noAds
                                : Core::ProtectedSettingsStore::GetString("NoAds") == "True";
    if (Core::BaseScene* scene = parentScene.get(); scene && adsRemoved) {
        std::function<void()> onNoAds;
        // The callback is moved out of the scene before it runs, so a second restore finds the
        // slot empty and it cannot run twice.
        onNoAds.swap(scene->onNoAds);
        if (onNoAds) onNoAds();
    }
}

// --- the template ---------------------------------------------------------------------------------

namespace {

constexpr float kRowWidth = 600.0f;
constexpr float kGoldRowHeight = 112.0f;
constexpr float kPackRowHeight = 150.0f;
constexpr float kRowGap = 10.0f;

// The builder adds these heights up to centre the list and MakeRow sizes the row with them, so
// both must take the height from here or rows would overlap or drift apart.
float RowHeight(const Common::IapItem& item) {
    return item.itemKind == IapItemKind::Gold ? kGoldRowHeight : kPackRowHeight;
}

// Row must derive from IapItemUI, because the buy button calls it through a reference to that
// base. The y given is the row's centre. The product id set here is what Start later searches for.
template <class Row>
Row& MakeRow(Engine::World& w, GameObject& parent, const Common::IapItem& item, float y, const char* icon) {
    const float height = RowHeight(item);
    GameObject& object = UiKit::MakeCentered(w, parent, "Row_" + item.storeId, {0, y}, {kRowWidth, height});
    UiKit::AddImage(object, "panel_inner").raycastTarget = false;
    Row& row = object.AddComponent<Row>();
    row.productId = item.storeId;
    // Places are measured from the row's centre: with a width of 600 the icon sits at x = -300 +
    // 64 = -236, and the buy button at 300 - 90 = 210.
    UiKit::MakeImage(w, object, "Icon", icon, {-kRowWidth * 0.5f + 64, 0}, {96, 90});
    // Tags sit on the row's upper edge, over its buy button.
    row.tagBorn =
        &UiKit::MakeCentered(w, object, "TagBorn", {kRowWidth * 0.5f - 90, height * 0.5f - 10}, {10, 10});
    Engine::ComponentRef<IapItemUI> self(&row);
    UiKit::MakeTextButton(
        w, object, "BuyButton", "button_green", "Buy", {kRowWidth * 0.5f - 90, -8}, {150, 84},
        [self] {
            if (IapItemUI* r = self.get()) r->OnPurchaseButtonPressed();
        },
        34);
    return row;
}

// The two labels are only created here; the row holds pointers to them, and their texts wait for
// Initialize.
IapItemUI& MakeGoldRow(Engine::World& w, GameObject& parent, const Common::IapItem& item, float y) {
    auto& row = MakeRow<IapItemUIGold>(w, parent, item, y, "coin_stack");
    row.getCoinText =
        UiKit::MakeLabel(w, row.gameObject(), "Coins", "", {-40, 14}, {280, 56}, 44, UiKit::GOLD, true)
            .GetComponent<Engine::Text>();
    row.bonusCoinText =
        UiKit::MakeLabel(w, row.gameObject(), "Bonus", "", {-40, -30}, {280, 34}, 26, UiKit::INK)
            .GetComponent<Engine::Text>();
    return row;
}

IapItemUI& MakePackRow(Engine::World& w, GameObject& parent, const Common::IapItem& item, float y) {
    auto& row = MakeRow<IapItemUIPack>(w, parent, item, y, "coin_chest");
    GameObject& object = row.gameObject();
    row.descriptionText = UiKit::MakeLabel(w, object, "Name", "", {-25, 46}, {300, 36}, 28, UiKit::INK)
                              .GetComponent<Engine::Text>();
    UiKit::MakeImage(w, object, "Coin", "coin", {-95, 4}, {40, 40});
    row.getCoinText = UiKit::MakeLabel(w, object, "Coins", "", {0, 4}, {150, 40}, 32, UiKit::GOLD, true)
                          .GetComponent<Engine::Text>();
    // The three arrays and pointers run in step: entry i of counts is the label beside entry i of
    // icons. Reordering one without the other would put numbers next to the wrong booster.
    Engine::Text** counts[] = {&row.hookNumText, &row.crossNumText, &row.colorbombNumText};
    const char* icons[] = {"BoosterLollipop", "BoosterBomb", "BoosterColorBomb"};
    for (int i = 0; i < 3; ++i) {
        // Icons land at x = -140, -48 and 44, with each count 40 further right at -100, -8 and 84.
        const float x = -140.0f + 92.0f * static_cast<float>(i);
        UiKit::MakeImage(w, object, std::string("Booster") + std::to_string(i), icons[i], {x, -44}, {50, 50});
        *counts[i] = UiKit::MakeLabel(w, object, std::string("Count") + std::to_string(i), "", {x + 40, -46},
                                      {50, 34}, 26, UiKit::INK)
                         .GetComponent<Engine::Text>();
    }
    // The buy button is the offer; once owned a stamp takes its place.
    for (Engine::Transform* child : object.transform().children())
        if (child->gameObject().name() == "BuyButton") row.packBundle = &child->gameObject();
    // The stamp has the buy button's place and size and starts hidden, so exactly one of the two
    // should be visible at a time.
    GameObject& owned = UiKit::MakeCentered(w, object, "Purchased", {kRowWidth * 0.5f - 90, -8}, {150, 84});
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
        PopupFrame frame = PopupFrame::Begin(w, parent, "BuyCoinsPopup", {660, 1140}, "Treasure Shop");
        auto& popup = frame.root->AddComponent<BuyCoinsPopup>();
        GameObject& panel = *frame.panel;
        Engine::ComponentRef<BuyCoinsPopup> self(&popup);

        GameObject& balance = UiKit::MakeCentered(w, panel, "Balance", {0, 448}, {260, 64});
        UiKit::AddImage(balance, "panel_dark").raycastTarget = false;
        UiKit::MakeImage(w, balance, "Coin", "coin", {-100, 0}, {56, 56});
        popup.numCoinsText =
            UiKit::MakeLabel(w, balance, "Count", "0", {16, 0}, {200, 50}, 36, UiKit::CREAM, true)
                .GetComponent<Engine::Text>();

        // One row per shop item of the configuration, each carrying its product.
        popup.iapItemsParent = &UiKit::MakeCentered(w, panel, "Items", {0, -14}, {kRowWidth, 800});
        // Looked up when the popup is built, not when the template is registered. Without a
        // manager the shop opens with no rows.
        const auto* manager = PuzzleMatchManager::instance;
        if (manager) {
            const auto& items = manager->gameConfig.iapItems;
            float total = 0.0f;
            for (const auto& item : items) total += RowHeight(item) + kRowGap;
            // Centres the list on its parent. A gold row and a pack row give total = 122 + 160 =
            // 282, so y starts at (282 - 10) / 2 = 136. The gold row's centre is 136 - 56 = 80, y
            // drops to 14, and the pack row's centre is 14 - 75 = -61. Its lower edge is at -136,
            // mirroring the top.
            float y = (total - kRowGap) * 0.5f;
            for (size_t i = 0; i < items.size(); ++i) {
                const float height = RowHeight(items[i]);
                // Half the height is taken before the row is made and half after, because y walks
                // along edges while rows are placed by their centres.
                y -= height * 0.5f;
                IapItemUI& row = items[i].itemKind == IapItemKind::Gold
                                     ? MakeGoldRow(w, *popup.iapItemsParent, items[i], y)
                                     : MakePackRow(w, *popup.iapItemsParent, items[i], y);
                popup.iapItemUIs.push_back(&row);
                y -= height * 0.5f + kRowGap;
            }
        }

        GameObject& footer = UiKit::MakeCentered(w, panel, "Footer", {0, -486}, {600, 100});
        UiKit::MakeTextButton(
            w, footer, "RestoreButton", "button_blue", "Restore", {-170, 0}, {220, 86},
            [self] {
                if (BuyCoinsPopup* p = self.get()) p->OnRestorePurchaseButtonPressed();
            },
            32);
        Core::RewardedAdButton* rewarded = nullptr;
        // The press goes through popup.rewardedAdButton, which is assigned only after this call
        // returns; the callback looks it up at press time and so finds it. Without a manager the
        // label reads "+0".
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
