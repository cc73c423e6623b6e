#include "game/scenes/LevelScene.h"

#include <algorithm>
#include <string>

#include "core/ProtectedSettingsStore.h"
#include "core/SceneAudio.h"
#include "core/Toast.h"
#include "core/UiKit.h"
#include "define/Links.h"
#include "define/SceneNames.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/Tween.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/common/level/LevelLimits.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/common/profile/StarSystem.h"
#include "game/common/tiles/TileEnums.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/AllClearLevelPopup.h"
#include "game/popups/DailyGiftPopup.h"
#include "game/popups/GameQuitPopup.h"
#include "game/popups/RateStarPopUp.h"
#include "game/ui/LevelMaker.h"
#include "game/ui/UIWrapScrollView.h"
#include "services/AdvertiseManager.h"
#include "services/GameServices.h"
#include "services/NetworkTime.h"
#include "services/ReminderScheduler.h"

namespace Veldane::Game::Scenes {

using Common::PuzzleMatchManager;
using Core::ProtectedSettingsStore;

namespace {
constexpr int kRatingFromLevel = 30;
}  // namespace

int LevelScene::NextPlayableLevel() const {
    const PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    const int maxLevel = manager ? manager->maxLevel : 1;
    const int next = std::max(1, ProtectedSettingsStore::GetInt("next_level"));
    return std::max(1, std::min(maxLevel, next));
}

void LevelScene::Awake() {
    BaseScene::Awake();
    if (loginImage) loginImage->sprite = googleImg;
    SetScrollCurrentLevel();
}

void LevelScene::SetScrollCurrentLevel() {
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    const int maxLevel = manager ? manager->maxLevel : 0;
    if (levelList) levelList->maxIndex = maxLevel;
    const int next = NextPlayableLevel();
    if (levelMaker) levelMaker->nextScrollLevel = next;
    if (nextLevelText) nextLevelText->text = "Level " + std::to_string(next);
    // The manager starts at level 1 before anything was played, so only a level played in this
    // run of the game counts as the last one.
    if (manager && levelMaker && manager->isGameStarted && manager->lastSelectedLevel > 0)
        levelMaker->lastScrollLevel = std::min(maxLevel, manager->lastSelectedLevel);
}

void LevelScene::Start() {
    BaseScene::Start();
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    const int maxLevel = manager ? manager->maxLevel : 0;
    const int next = ProtectedSettingsStore::GetInt("next_level");
    if (maxLevel >= next) {
        ProtectedSettingsStore::SetInt("AllClear", 0);
    } else if (ProtectedSettingsStore::GetInt("AllClear") != 1) {
        OpenPopup<Popups::AllClearLevelPopup>(Popups::AllClearLevelPopup::TEMPLATE_PATH,
                                              [](Popups::AllClearLevelPopup&) {
                                                  ProtectedSettingsStore::SetInt("AllClear", 1);
                                                  ProtectedSettingsStore::Save();
                                              });
    }

    if (rewardedAdButton) rewardedAdButton->SetActive(true);
    Engine::ComponentRef<LevelScene> self(this);
    if (manager && manager->starSystem) {
        starToken = manager->starSystem->Subscribe([self](int stars, int price) {
            if (LevelScene* s = self.get()) s->OnStarsChanged(stars, price);
        });
        int stars = 0, price = 0;
        manager->starSystem->GetStarData(stars, price);
        OnStarsChanged(stars, price);
    }
    if (manager && manager->coinsSystem) {
        coinToken = manager->coinsSystem->Subscribe([self](int coins) {
            if (LevelScene* s = self.get(); s && s->coinCountText)
                s->coinCountText->text = Core::UiKit::GroupThousands(coins);
        });
        if (coinCountText) coinCountText->text = Core::UiKit::GroupThousands(manager->coinsSystem->Coins());
    }

    const bool gift = CheckDailyGift();

    Core::AdvertiseManager* ads = Core::AdvertiseManager::instance;
    SetActiveNoAdsButton(!(ads && ads->CheckNoAds()));
    onNoAds = [self] {
        if (LevelScene* s = self.get()) s->SetActiveNoAdsButton(false);
    };

    if (manager && manager->isGameStarted) {
        manager->isGameStarted = false;
        if (!gift && ProtectedSettingsStore::GetInt("next_level") >= kRatingFromLevel &&
            ProtectedSettingsStore::GetString("RatedStar") != "True")
            OpenPopup<Popups::RateStarPopUp>(Popups::RateStarPopUp::TEMPLATE_PATH,
                                             [](Popups::RateStarPopUp&) {
                                                 ProtectedSettingsStore::SetString("RatedStar", "True");
                                                 ProtectedSettingsStore::Save();
                                             });
    }
    CheckCanOpenStarBox();
}

void LevelScene::OnDisable() {
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    if (manager && manager->starSystem && starToken) manager->starSystem->Unsubscribe(starToken);
    if (manager && manager->coinsSystem && coinToken) manager->coinsSystem->Unsubscribe(coinToken);
    starToken = coinToken = 0;
}

void LevelScene::Update() {
    BaseScene::Update();
    TurnWheel(world().time().deltaTime);
    // At rest (no popup, no scrolling, no scene change) only the wheel, the ship and the glow
    // move: half the display's frames show them as well.
    const Engine::ScrollRect* scroll = levelMaker ? levelMaker->scrollRect : nullptr;
    const bool still =
        !scroll || (!scroll->isDragging() && scroll->velocity.x == 0.0f && scroll->velocity.y == 0.0f);
    world().calmFramesPerSecond = still && canPopup() && !isSceneChanging() ? CALM_FRAMES_PER_SECOND : 0;
}

// --- the daily gift ------------------------------------------------------------------------------

int LevelScene::GiftStamp(const Engine::LocalDateTime& t) {
    return t.month * 1000000 + t.day * 10000 + t.hour * 100 + t.minute;
}

bool LevelScene::IsGiftDue(bool hasGift, int giftStamp, int giftYear, int stamp, int year) {
    if (!hasGift) return true;
    // The stamp carries no year: across New Year a December stamp would otherwise hold the gift
    // back for a whole year.
    if (year != giftYear) return year > giftYear;
    return giftStamp + 10000 < stamp;
}

Engine::LocalDateTime LevelScene::GetNetworkDateTime() const {
    return Core::NetworkTime::Now();
}

bool LevelScene::CheckDailyGift() {
    const Engine::LocalDateTime now = GetNetworkDateTime();
    const int stamp = GiftStamp(now);
    const bool hasGift = ProtectedSettingsStore::HasKey("GiftDay");
    if (!IsGiftDue(hasGift, ProtectedSettingsStore::GetInt("GiftDay"),
                   ProtectedSettingsStore::GetInt("GiftYear", now.year), stamp, now.year))
        return false;
    ProtectedSettingsStore::SetInt("GiftDay", stamp);
    ProtectedSettingsStore::SetInt("GiftYear", now.year);
    ProtectedSettingsStore::Save();
    Core::ReminderScheduler::Current().ScheduleDailyGiftReminder();
    static constexpr Common::BoosterType kGifts[] = {Common::BoosterType::Lollipop, Common::BoosterType::Bomb,
                                                     Common::BoosterType::ColorBomb};
    const Common::BoosterType gift = kGifts[random().Range(3)];
    SetBoosterAmount(gift, 1);
    OpenPopup<Popups::DailyGiftPopup>(Popups::DailyGiftPopup::TEMPLATE_PATH,
                                      [gift](Popups::DailyGiftPopup& popup) { popup.Initialize(gift); });
    dailyGiftGiven = true;
    return true;
}

// --- choosing a level ---------------------------------------------------------------------------

void LevelScene::OnGameStartButtonPressed() {
    OnLevelButtonPressed(NextPlayableLevel());
}

void LevelScene::OnLevelButtonPressed(int numLevel) {
    if (levelButtonPressed || isSceneChanging()) return;
    if (!Common::LevelLimits::CanPlay(numLevel)) {
        OpenPopup<Popups::AlertPopup>(Popups::AlertPopup::TEMPLATE_PATH, [](Popups::AlertPopup& alert) {
            alert.SetText("This level does not exist.");
        });
        return;
    }
    Core::SceneAudio::Current().FadeMusicDown();
    if (PuzzleMatchManager* manager = PuzzleMatchManager::instance) manager->lastSelectedLevel = numLevel;
    CreateSceneTransition(Define::SceneName::GAME);
    levelButtonPressed = true;
}

// --- other controls -----------------------------------------------------------------------------

void LevelScene::OnSettingsButtonPressed() {
    OpenPopup<Core::Popup>("Popups/OutGameOptionPopUp");
}

std::string LevelScene::StarsMissingText(int stars, int price) {
    const int missing = std::max(1, price - stars);
    return std::to_string(missing) + (missing == 1 ? " more star" : " more stars");
}

void LevelScene::OnStarBoxButtonPressed() {
    if (!CanOpenStarBox()) {
        // A locked chest says what it waits for.
        if (!starBoxHint) return;
        starBoxHint->text = StarsMissingText(ProtectedSettingsStore::GetInt("num_stars"),
                                             ProtectedSettingsStore::GetInt("num_star_price"));
        Engine::GameObject& hint = starBoxHint->gameObject().transform().parent()->gameObject();  // its tag
        auto* tag = hint.GetComponent<Engine::Image>();
        Engine::TweenManager& tweens = world().tweens();
        tweens.KillTweensOf(hint);
        hint.SetActive(true);
        starBoxHint->color.a = 1.0f;
        if (tag) tag->color.a = 1.0f;
        hint.transform().localScale = {0.6f, 0.6f};
        tweens.Scale(hint.transform(), {1.0f, 1.0f}, 0.25f, Engine::Ease::OutBack);
        Engine::GameObject* target = &hint;
        if (tag) tweens.Fade(*tag, hint, 0.0f, 0.4f).SetDelay(1.6f);
        tweens.Fade(*starBoxHint, hint, 0.0f, 0.4f)
            .SetDelay(1.6f)
            .OnComplete([target] { target->SetActive(false); });
        return;
    }
    Engine::ComponentRef<LevelScene> self(this);
    OpenPopup<Core::Popup>("Popups/StarBoxPopUp", [self](Core::Popup& popup) {
        popup.onClose.AddListener([self] {
            if (LevelScene* s = self.get()) s->CheckCanOpenStarBox();
        });
        if (LevelScene* s = self.get()) s->OpenNativeBanner();
    });
}

void LevelScene::OnAchieveButtonPressed() {
    Core::GameServices& services = Core::GameServices::Current();
    if (services.IsAuthenticated()) {
        services.ShowAchievementsUI();
        return;
    }
    Engine::ComponentRef<LevelScene> self(this);
    services.SignIn([self](bool success) {
        if (success) ProtectedSettingsStore::SetInt("isAutoLogin", 1);
        if (LevelScene* s = self.get()) s->CheckAchieve(success);
        // The screen opens after the attempt, whether or not it signed in.
        Core::GameServices::Current().ShowAchievementsUI();
    });
}

void LevelScene::OnSocialButtonPressed() {
    if (!Engine::Device::Current().OpenUrl(Define::Links::SOCIAL_PAGE))
        Core::Toast::Show(*this, Core::Toast::NO_BROWSER);
}

void LevelScene::OnQuitButtonPressed() {
    OpenPopup<Popups::GameQuitPopup>(Popups::GameQuitPopup::TEMPLATE_PATH);
}

void LevelScene::OnCoinBarPressed() {
    OpenPopup<Core::Popup>("Popups/BuyCoinsPopup");
}

void LevelScene::OnStarsChanged(int numStars, int numStarPrice) {
    if (starCountText) starCountText->text = std::to_string(numStars) + "/" + std::to_string(numStarPrice);
    canOpenStarBox = numStars >= numStarPrice;
}

void LevelScene::CheckCanOpenStarBox() {
    canOpenStarBox = CanOpenStarBox();
    if (enabledStarBox) enabledStarBox->SetActive(canOpenStarBox);
    if (disabledStarBox) disabledStarBox->SetActive(!canOpenStarBox);
}

void LevelScene::SetActiveNoAdsButton(bool setActive) {
    if (noAdsButton) noAdsButton->SetActive(setActive);
}

void LevelScene::TurnWheel(float dt) {
    rotateTime += dt;
    if (rotateTime >= rotateDuration) {
        rotateTime = 0.0f;
        const float r1 = random().Range(0.01f, 1.0f);
        const float r2 = random().Range(0.01f, 1.0f);
        targetRotateSpeed = r2 * (minTargetRotateSpeed + (maxTargetRotateSpeed - minTargetRotateSpeed) * r2);
        rotateDuration = r2 * (minDuration + (maxDuration - minDuration) * r1);
        rotateDirection = random().Range(2) == 0 ? -1.0f : 1.0f;
    }
    const float target = targetRotateSpeed * rotateDirection;
    if (rotateSpeed < target)
        rotateSpeed = std::min(target, rotateSpeed + dt * rotateAccelSpped);
    else
        rotateSpeed = std::max(target, rotateSpeed - dt * rotateAccelSpped);
    if (steeringTm) steeringTm->transform().localRotation += dt * rotateSpeed;
}

}  // namespace Veldane::Game::Scenes
