/*
 * Offers to carry on when a level runs out of moves. The scene's addMovesPlayCount decides the
 * terms: the first continue costs a video, later ones cost coins at a rising price. ShowOffer sets
 * the matching button and price, and OnPlayButtonPressed serves both buttons by reading the same
 * count. A separate offer pays coins for a video and leaves the popup open. Leaving closes this
 * popup and opens the lose popup. While a video or the coin shop is up, isCanBack holds the back
 * key.
 */
#include "game/popups/NoMovesOrTimePopup.h"

#include <algorithm>

#include <string>

#include "core/ProtectedSettingsStore.h"
#include "core/SceneAudio.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupWidgets.h"
#include "game/scenes/GameScene.h"
#include "services/AdvertiseManager.h"
#include "services/RewardedAdButton.h"

namespace Veldane::Game::Popups {

using Common::PuzzleMatchManager;
using Core::UiKit;
using Engine::GameObject;

// Priced by how many continues were already taken. The first asks for no coins, the next three
// cost 600, 800 and 1200, which is 2600 in all, and the price stays at 1200 from there.
int NoMovesOrTimePopup::ContinuePrice(int continuesTaken) {
    if (continuesTaken <= 0) return 0;
    if (continuesTaken == 1) return 600;
    if (continuesTaken == 2) return 800;
    return 1200;
}

// Gives the popup its level. ShowOffer is not called from here, so it has to run after this to see
// the scene's continue count.
void NoMovesOrTimePopup::SetGameScene(Scenes::GameScene& scene) {
    gameScene = &scene;
    // The goals are laid out once: a later call finds missingElements filled and keeps them.
    if (missingGroup && scene.board && missingElements.empty()) {
        missingElements = PopupWidgets::LayoutGoalProgress(world(), *missingGroup, scene.board->level.goals,
                                                           scene.board->gameState, {110, 124});
        // Many goals shrink together to stay inside their well.
        const float n = static_cast<float>(missingElements.size());
        // Each element is 110 wide with a gap of 18 between neighbours. Three need 330 + 36 = 366,
        // four need 440 + 54 = 494. The max keeps the gap count from going below zero when there
        // are no goals.
        const float row = n * 110.0f + std::max(0.0f, n - 1.0f) * 18.0f;
        const float room = missingGroup->GetComponent<Engine::RectTransform>()->sizeDelta.x;
        // Shrinks but does not enlarge. In the template's group, 380 wide, three goals keep scale
        // 1 and four get 380 / 494, about 0.77.
        const float k = row > room ? room / row : 1.0f;
        missingGroup->transform().localScale = {k, k};
    }
    const auto* manager = PuzzleMatchManager::instance;
    if (numExtraMovesText)
        numExtraMovesText->text =
            "Free +" + std::to_string(manager ? manager->gameConfig.numExtraMoves : 0) + " Moves";
}

void NoMovesOrTimePopup::Start() {
    Popup::Start();
    ShowOffer();
    // The template makes this button without a scene, so the parent scene is passed on here.
    if (rewardedAdButton) rewardedAdButton->scene = parentScene.get();
}

// Picks one of two buttons that share the same spot. With no scene set the count is taken as 0,
// which gives the video offer. The price is stored as well as shown, so the player is charged the
// figure on the button.
void NoMovesOrTimePopup::ShowOffer() {
    const int taken = gameScene ? gameScene->addMovesPlayCount : 0;
    if (adsAddMoveButton) adsAddMoveButton->SetActive(taken == 0);
    if (coinAddMoveButton) coinAddMoveButton->SetActive(taken > 0);
    addMovesPrice = ContinuePrice(taken);
    if (coinAddMoveText) coinAddMoveText->text = std::to_string(addMovesPrice);
}

void NoMovesOrTimePopup::OnPlayButtonPressed() {
    Scenes::GameScene* scene = gameScene.get();
    if (isClose || !scene) return;
    // Holds the back key on both paths below; each way that leaves the popup open has to give it
    // back.
    isCanBack = false;
    // Both continue buttons lead here, so the scene's count tells which terms apply, not the
    // button pressed.
    if (scene->addMovesPlayCount > 0) {
        // The price is checked against the balance first, so a continue never drives it below 0.
        if (Core::ProtectedSettingsStore::GetInt(Common::CoinsSystem::COINS_KEY) < addMovesPrice) {
            // With 500 coins against a price of 600, the shop opens and this popup stays, so the
            // player can press again afterwards. A balance of exactly 600 is enough, since the
            // test is strictly less than.
            Core::SceneAudio::Current().PlaySound("Button");
            OpenCoinPopup();
            return;
        }
        if (auto* manager = PuzzleMatchManager::instance; manager && manager->coinsSystem)
            manager->coinsSystem->SpendCoins(addMovesPrice);
        scene->Continue();
        Close();
        return;
    }
    Engine::ComponentRef<NoMovesOrTimePopup> self(this);
    // Nothing is granted until the video has finished, and a popup already closing grants no
    // continue.
    scene->adFinishedAction = [self] {
        NoMovesOrTimePopup* p = self.get();
        if (!p || p->isClose) return;
        if (Scenes::GameScene* s = p->gameScene.get()) s->Continue();
        p->Close();
    };
    scene->onReceiveAd = [self] {
        if (NoMovesOrTimePopup* p = self.get()) p->isCanBack = true;
    };
    Engine::ComponentRef<Scenes::GameScene> owner(scene);
    // The callbacks above are set first, because the result reaches them through the scene.
    Core::AdvertiseManager::StartAdvertiseReward([owner](Core::AdResult result) {
        if (Scenes::GameScene* s = owner.get()) s->HandleAdResult(result);
    });
}

// Opens the coin shop over this popup. The paid path arrives with the back key held, and both
// outcomes release it: at once if no shop opens, otherwise when the shop closes.
void NoMovesOrTimePopup::OpenCoinPopup() {
    Core::BaseScene* scene = parentScene.get();
    Engine::ComponentRef<NoMovesOrTimePopup> self(this);
    Core::Popup* shop = scene ? scene->OpenOverPopup<Core::Popup>("Popups/BuyCoinsPopup") : nullptr;
    if (!shop) {
        isCanBack = true;  // no shop came up, so nothing will hand the back key back
        return;
    }
    shop->onClose.AddListener([self] {
        if (NoMovesOrTimePopup* p = self.get()) p->isCanBack = true;
    });
}

// Pays coins for a video without continuing the level, so the popup does not close and the
// continue offer stays open to the player.
void NoMovesOrTimePopup::OnAdButtonPressed() {
    Core::BaseScene* scene = parentScene.get();
    if (isClose || !scene) return;
    isCanBack = false;
    Engine::ComponentRef<NoMovesOrTimePopup> self(this);
    Engine::ComponentRef<Core::BaseScene> owner(scene);
    scene->adFinishedAction = [self, owner] {
        NoMovesOrTimePopup* p = self.get();
        // Without a manager no coins are paid and the offer stays as it was.
        if (!p || !PuzzleMatchManager::instance) return;
        // The coin callback redraws what the popup shows.
        PopupWidgets::PayCoinsForVideo(owner.get(), p->bottomPanel);
        // The offer is used up, so the popup lets go of its button and later code finds no pointer
        // to follow.
        p->rewardedAdButton = nullptr;
    };
    scene->onReceiveAd = [self] {
        if (NoMovesOrTimePopup* p = self.get()) p->isCanBack = true;
    };
    Core::AdvertiseManager::StartAdvertiseReward([owner](Core::AdResult result) {
        if (Core::BaseScene* s = owner.get()) s->HandleAdResult(result);
    });
}

void NoMovesOrTimePopup::OnExitButtonPressed() {
    if (isClose) return;
    // Set before Close so that the closing it starts can already see it.
    isSkipCloseSound = true;
    Close();
    // The lose popup comes after this one has started to close, and is skipped if the game scene
    // is gone.
    if (Scenes::GameScene* scene = gameScene.get()) scene->OpenLosePopup();
}

void NoMovesOrTimePopup::OnPushedBack() {
    if (isCanBack) OnExitButtonPressed();
}

void NoMovesOrTimePopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(TEMPLATE_PATH, [](Engine::World& w, GameObject* parent) -> GameObject& {
        PopupFrame frame = PopupFrame::Begin(w, parent, "GameOutOfMovesPopUp", {640, 820}, "Out of Moves");
        auto& popup = frame.root->AddComponent<NoMovesOrTimePopup>();
        GameObject& panel = *frame.panel;
        Engine::ComponentRef<NoMovesOrTimePopup> self(&popup);
        // Each press looks the popup up again, so a press that comes after it is gone does
        // nothing.
        auto bind = [self](void (NoMovesOrTimePopup::*action)()) {
            return [self, action] {
                if (NoMovesOrTimePopup* p = self.get()) (p->*action)();
            };
        };
        // Sits low enough to leave the level's goal panel in view.
        frame.panel->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({0, -96});
        UiKit::MakeImage(w, panel, "Mascot", "pellara_sad", {-205, 226}, {150, 150});
        UiKit::MakeLabel(w, panel, "Missing", "Still to go", {70, 300}, {360, 40}, 30, UiKit::INK);
        GameObject& missing = UiKit::MakeCentered(w, panel, "MissingWell", {70, 200}, {390, 150});
        UiKit::AddImage(missing, "panel_dark").raycastTarget = false;
        // The width of 380 is the room SetGameScene measures when it scales the goals, so changing
        // it changes when they start to shrink.
        popup.missingGroup = &UiKit::MakeCentered(w, missing, "MissingGroup", {0, 0}, {380, 140});
        UiKit::MakeLabel(w, panel, "Message", "So close! Keep sailing?", {0, 84}, {560, 50}, 36, UiKit::INK);
        GameObject& moves = UiKit::MakeCentered(w, panel, "ExtraMoves", {0, 4}, {360, 84});
        UiKit::AddImage(moves, "panel_dark").raycastTarget = false;
        // Placeholder text until SetGameScene writes the number of moves from the game config.
        popup.numExtraMovesText =
            UiKit::MakeLabel(w, moves, "Text", "Free +0 Moves", {0, 0}, {340, 60}, 38, UiKit::GOLD, true)
                .GetComponent<Engine::Text>();

        // The same place holds the video continue the first time and the paid one after.
        popup.adsAddMoveButton =
            &PopupWidgets::MakeVideoButton(w, panel, "AdsAddMoveButton", "button_green", "Play On", {0, -118},
                                           {340, 116}, bind(&NoMovesOrTimePopup::OnPlayButtonPressed), 44);
        // Has the same place, size and handler as the video button, so ShowOffer must leave one of
        // them hidden.
        popup.coinAddMoveButton =
            &UiKit::MakeTextButton(w, panel, "CoinAddMoveButton", "button_green", "", {0, -118}, {340, 116},
                                   bind(&NoMovesOrTimePopup::OnPlayButtonPressed));
        UiKit::MakeImage(w, *popup.coinAddMoveButton, "Coin", "coin", {-96, 4}, {64, 64});
        popup.coinAddMoveText = UiKit::MakeLabel(w, *popup.coinAddMoveButton, "Price", "600", {30, 4},
                                                 {180, 60}, 46, Engine::Color::White(), true)
                                    .GetComponent<Engine::Text>();
        // Starts hidden; ShowOffer, called from Start, has the last word on which button shows.
        popup.coinAddMoveButton->SetActive(false);

        // Holds the whole free coins offer, so that it can be handed to PayCoinsForVideo as one
        // object.
        popup.bottomPanel = &UiKit::MakeCentered(w, panel, "BottomPanel", {0, -268}, {560, 120});
        UiKit::AddImage(*popup.bottomPanel, "panel_inner").raycastTarget = false;
        UiKit::MakeLabel(w, *popup.bottomPanel, "Pitch", "Free coins", {-150, 0}, {220, 44}, 32, UiKit::INK);
        // The amount is read from the config as the template is built, and shows "+0" without a
        // manager.
        popup.rewardedAdButton = &PopupWidgets::MakeVideoOffer(
            w, *popup.bottomPanel, "RewardedAdButton", {110, 0}, {250, 86},
            "+" + std::to_string(Common::PuzzleMatchManager::instance
                                     ? Common::PuzzleMatchManager::instance->gameConfig.rewardedAdCoins
                                     : 0),
            bind(&NoMovesOrTimePopup::OnAdButtonPressed));
        UiKit::MakeIconButton(w, panel, "ExitButton", "button_close", {300, 410}, {90, 90},
                              bind(&NoMovesOrTimePopup::OnExitButtonPressed));
        return frame.Finish(popup);
    });
}

}  // namespace Veldane::Game::Popups
