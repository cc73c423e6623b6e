/*
 * Runs a button that offers a rewarded video and shows the remaining time while the manager's
 * cool-down lasts. Start reads the cool-down's state and subscribes to its start and end, which
 * switch the two faces. A press leaves Reward with the scene as its finished action and sends the
 * video's result to that same scene.
 */
#include "services/RewardedAdButton.h"

#include "core/BaseScene.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "services/AdvertiseManager.h"

namespace Veldane::Core {

using Game::Common::PuzzleMatchManager;

void RewardedAdButton::Start() {
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    if (!manager) return;
    // The callbacks hold a reference they test at each call instead of a bare `this`, so one that
    // finds the button gone does nothing.
    Engine::ComponentRef<RewardedAdButton> self(this);
    completeToken = manager->SubscribeAdCompleteCool([self] {
        if (RewardedAdButton* b = self.get()) b->OnCompleteCool();
    });
    startToken = manager->SubscribeAdStartCool([self] {
        if (RewardedAdButton* b = self.get()) b->OnStartCool();
    });
    // A cool-down may already be running when the button appears, and its start event has then
    // passed, so the state is read here.
    if (manager->isCool()) {
        ShowFace(true);
        if (coolText) coolText->text = manager->remainTimeAdCool();
    } else {
        ShowFace(false);
    }
}

void RewardedAdButton::OnDestroy() {
    if (PuzzleMatchManager* manager = PuzzleMatchManager::instance) {
        manager->UnsubscribeAdCompleteCool(completeToken);
        manager->UnsubscribeAdStartCool(startToken);
    }
}

void RewardedAdButton::ShowFace(bool cooling) {
    if (adButton) adButton->SetActive(!cooling);
    if (adCool) adCool->SetActive(cooling);
    if (tweenBtnTrigger) tweenBtnTrigger->interactable = !cooling;
}

void RewardedAdButton::ShowRewardedAd() {
    BaseScene* owner = scene.get();
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    if (!owner || (manager && manager->isCool())) return;
    Engine::ComponentRef<RewardedAdButton> self(this);
    // Set before the video is asked for, so it is in place whenever the result arrives.
    owner->adFinishedAction = [self] {
        if (RewardedAdButton* b = self.get()) b->Reward();
    };
    Engine::ComponentRef<BaseScene> target(owner);
    AdvertiseManager::StartAdvertiseReward([target](AdResult result) {
        if (BaseScene* s = target.get()) s->HandleAdResult(result);
    });
}

void RewardedAdButton::Reward() {
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    if (!manager) return;
    // Must come before OnStartAdCool: an OnStartCool called from there reads the flag to choose
    // the default time.
    isDisplayDefaultCool = true;
    manager->OnStartAdCool();
    if (manager->coinsSystem) manager->coinsSystem->BuyCoins(manager->gameConfig.rewardedAdCoins);
    if (BaseScene* owner = scene.get()) owner->OpenOverPopup<Popup>("Popups/AdsRewardPopUp");
}

void RewardedAdButton::OnStartCool() {
    ShowFace(true);
    if (!coolText) return;
    // This text stands only until Update next writes the manager's remaining time.
    coolText->text = isDisplayDefaultCool
                         ? PuzzleMatchManager::defaultRemainTimeAdCool()
                         : (PuzzleMatchManager::instance ? PuzzleMatchManager::instance->remainTimeAdCool()
                                                         : std::string());
}

void RewardedAdButton::OnCompleteCool() {
    ShowFace(false);
}

void RewardedAdButton::Update() {
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    if (manager && manager->isCool() && coolText) coolText->text = manager->remainTimeAdCool();
}

}  // namespace Veldane::Core
