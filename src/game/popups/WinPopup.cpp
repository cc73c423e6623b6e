/*
 * Runs the window shown for a cleared level and builds its template. The builder in
 * RegisterTemplate creates the widgets, stores pointers to them in the popup and routes presses
 * and star landings back to its methods. Start subscribes to the coin and star systems and
 * OnDestroy gives the tokens back, so the two must stay paired. SetStars starts one routine per
 * star, whose clip reports its landing to OnStarImpact. Callbacks that can outlive the window hold
 * a ComponentRef and test it before touching the popup.
 */
#include "game/popups/WinPopup.h"

#include <string>

#include "core/BaseScene.h"
#include "core/ProtectedSettingsStore.h"
#include "core/UiKit.h"
#include "define/SceneNames.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/common/profile/StarSystem.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupWidgets.h"
#include "game/popups/StarBoxPopup.h"
#include "game/scenes/GameScene.h"
#include "presentation/TweenButtonTrigger.h"
#include "services/AdvertiseManager.h"
#include "services/RewardedAdButton.h"

namespace Veldane::Game::Popups {

using Common::PuzzleMatchManager;
using Core::UiKit;
using Engine::GameObject;

namespace {
// Indexed by star id, so it needs an entry for each id that OnStarImpact lets through (0 to 2).
constexpr int kStarImpactMs[] = {20, 30, 40};
}  // namespace

void WinPopup::Start() {
    Popup::Start();
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    // Both systems must be there before either is subscribed to, which lets the single flag
    // `subscribed` stand for both tokens.
    if (manager && manager->coinsSystem && manager->starSystem) {
        Engine::ComponentRef<WinPopup> self(this);
        coinToken = manager->coinsSystem->Subscribe([self](int coins) {
            if (WinPopup* p = self.get()) p->OnCoinsChanged(coins);
        });
        starToken = manager->starSystem->Subscribe([self](int stars, int price) {
            if (WinPopup* p = self.get()) p->OnStarsChanged(stars, price);
        });
        subscribed = true;
        int stars = 0;
        int price = 0;
        // The subscription reports later changes; this first read fills the label, which the
        // template leaves at "0/0".
        manager->starSystem->GetStarData(stars, price);
        OnStarsChanged(stars, price);
    }
    // The template builder has no scene to give the button, so the button gets it here.
    if (rewardedAdButton) rewardedAdButton->scene = parentScene.get();
}

void WinPopup::OnDestroy() {
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    // The manager is looked up again because it may be gone by now. Without the flag, a popup that
    // never subscribed would hand back its default tokens of 0.
    if (subscribed && manager) {
        if (manager->coinsSystem) manager->coinsSystem->Unsubscribe(coinToken);
        if (manager->starSystem) manager->starSystem->Unsubscribe(starToken);
    }
    subscribed = false;
    Popup::OnDestroy();
}

// With 12 stars saved and a price of 20 the label reads "12/20".
void WinPopup::OnStarsChanged(int numStars, int numStarPrice) {
    if (starCountText) starCountText->text = std::to_string(numStars) + "/" + std::to_string(numStarPrice);
}

// The amount is kept as well as shown: OnCoinsChanged rebuilds the label from it and a paid video
// adds to it.
void WinPopup::SetLevelCoin(int coin) {
    levelCoin = coin;
    if (coinCountText) coinCountText->text = "+" + std::to_string(levelCoin);
}

// A change of balance is only the cue to redraw, so levelCoin has to be raised before coins are
// paid. With 50 won, a video makes it 150 and the redraw gives "+150".
void WinPopup::OnCoinsChanged(int /*coins*/) {
    // The popup shows what this level won, not the balance.
    if (coinCountText) coinCountText->text = "+" + std::to_string(levelCoin);
}

// A count outside 1 to 3 plays nothing, and the gold stars stay at the zero scale MakeStar gave
// them. For 3 stars the delays are 0, 0.6 and 1.2 seconds; as StarIn lasts 0.6 seconds, each star
// settles just as the next one starts.
void WinPopup::SetStars(int stars) {
    if (stars < 1 || stars > 3) return;
    Engine::Animator* order[] = {star1, star2, star3};
    for (int i = 0; i < stars; ++i)
        StartRoutine(PlayStarAfter(order[i], STAR_INTERVAL * static_cast<float>(i)));
}

Engine::Routine WinPopup::PlayStarAfter(Engine::Animator* star, float delaySeconds) {
    if (delaySeconds > 0.0f) co_await Engine::WaitSeconds{delaySeconds};
    if (star) star->Play("StarIn");
}

void WinPopup::OnStarImpact(int starId) {
    // Ids count from 0, as bound in RegisterTemplate; the check comes before the id is used as an
    // array index.
    if (starId < 0 || starId > 2) return;
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    if (manager && manager->canVibrate()) Engine::Device::Current().Vibrate(kStarImpactMs[starId]);
}

// One button is shown and the other hidden, as both sit on the same spot of the shelf. Having no
// scene counts as not being able to open the box.
void WinPopup::CheckCanOpenStarBox() {
    const bool canOpen = parentScene.get() && parentScene->CanOpenStarBox();
    if (enabledStarBox) enabledStarBox->SetActive(canOpen);
    if (disabledStarBox) disabledStarBox->SetActive(!canOpen);
}

void WinPopup::OnStarBoxButtonPressed() {
    Core::BaseScene* scene = parentScene.get();
    // The locked and the ready button both lead here, so the condition is tested again: a press on
    // the locked one does nothing.
    if (isClose || !scene || !scene->CanOpenStarBox()) return;
    Engine::ComponentRef<WinPopup> self(this);
    scene->OpenOverPopup<StarBoxPopup>(StarBoxPopup::TEMPLATE_PATH, [self](StarBoxPopup& box) {
        WinPopup* p = self.get();
        if (!p) return;
        // The button's look follows once the stars are spent.
        box.onOpenStarBox = [self] {
            if (WinPopup* w = self.get()) w->CheckCanOpenStarBox();
        };
        // Rewards are drawn from randomSource when one is set, otherwise from the popup's own
        // generator.
        box.FillRandomRewards(p->random());
    });
}

// With a maxLevel of 100, level 29 plays on without a rating, level 30 only once rated, and level
// 100 never does, rated or not.
bool WinPopup::PlaysNextLevel(int lastSelectedLevel, int maxLevel, bool ratedStar) {
    return (lastSelectedLevel < RATING_LEVEL || ratedStar) && lastSelectedLevel < maxLevel;
}

void WinPopup::OnNextButtonPressed() {
    if (isClose) return;
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    // Without a manager both numbers are 0; 0 < 0 fails in PlaysNextLevel, so the map opens.
    const int last = manager ? manager->lastSelectedLevel : 0;
    const int maxLevel = manager ? manager->maxLevel : 0;
    const bool rated = Core::ProtectedSettingsStore::GetString("RatedStar") == "True";
    // Decided on the level just played, because StartNextLevelGame raises lastSelectedLevel. If
    // the game scene is gone, the press does nothing and the window stays open.
    if (PlaysNextLevel(last, maxLevel, rated)) {
        if (Scenes::GameScene* scene = gameScene()) {
            scene->StartNextLevelGame();
            Close();
        }
        return;
    }
    // The map opens instead: it shows the rating question or that every level is cleared.
    LoadLevelSceneNoInterstitail();
}

void WinPopup::LoadLevelSceneNoInterstitail() {
    // Names the base method on purpose: a plain call would reach the override below, which goes to
    // the map by way of an interstitial.
    Popup::OnPushedBack();
    if (Core::BaseScene* scene = parentScene.get()) scene->CreateSceneTransition(Define::SceneName::LEVEL);
}

void WinPopup::OnPushedBack() {
    Popup::OnPushedBack();
    if (Core::BaseScene* scene = parentScene.get())
        scene->LoadSceneAfterInterstitial(Define::SceneName::LEVEL);
}

void WinPopup::OnAdButtonPressed() {
    Core::BaseScene* scene = parentScene.get();
    if (isClose || !scene) return;
    // Stays false while the video is pending; onReceiveAd sets it back to true.
    isCanBack = false;
    Engine::ComponentRef<WinPopup> self(this);
    Engine::ComponentRef<Core::BaseScene> owner(scene);
    // Both scene callbacks are set before the video is requested, so a result that comes at once
    // already finds them.
    scene->adFinishedAction = [self, owner] {
        WinPopup* p = self.get();
        if (!p || !PuzzleMatchManager::instance) return;
        // Raised before the payment, since the redraw that the payment causes reads levelCoin.
        p->levelCoin += VIDEO_LEVEL_COIN;
        // The coin callback redraws what the popup shows.
        PopupWidgets::PayCoinsForVideo(owner.get(), p->bottomPanel);
        // The button is a child of bottomPanel, which goes once the offer has paid, so the pointer
        // must not be kept.
        p->rewardedAdButton = nullptr;
    };
    scene->onReceiveAd = [self] {
        if (WinPopup* p = self.get()) p->isCanBack = true;
    };
    // The result goes to the scene, not to the popup; if the scene is gone by then, it is dropped.
    Core::AdvertiseManager::StartAdvertiseReward([owner](Core::AdResult result) {
        if (Core::BaseScene* s = owner.get()) s->HandleAdResult(result);
    });
}

void WinPopup::OpenCoinPopup() {
    Core::BaseScene* scene = parentScene.get();
    if (isClose || !scene) return;
    Engine::ComponentRef<WinPopup> self(this);
    // This window is hidden while the shop is open and shown again from the shop's onClose, so it
    // comes back however little was bought.
    scene->OpenOverPopup<Core::Popup>("Popups/BuyCoinsPopup", [self](Core::Popup& shop) {
        if (WinPopup* p = self.get()) p->HidePopup();
        shop.onClose.AddListener([self] {
            if (WinPopup* p = self.get()) p->ShowPopup();
        });
    });
}

// --- the template ---------------------------------------------------------------------------------

namespace {

// One star: its empty slot, and the gold star that the animator drops into it with a flash of light.
Engine::Animator& MakeStar(Engine::World& world, GameObject& parent, const std::string& name, Engine::Vec2 at,
                           float side, float tilt,
                           const std::shared_ptr<const Engine::AnimatorController>& controller) {
    GameObject& slot = UiKit::MakeImage(world, parent, name + "Slot", "star_empty", at, {side, side});
    slot.transform().localRotation = tilt;
    GameObject& star = UiKit::MakeCentered(world, parent, name, at, {side, side});
    star.transform().localRotation = tilt;
    // A child of the star, so it moves, turns and scales with it. The name "Glow" is the one
    // StarController's tracks refer to.
    GameObject& glow = UiKit::MakeCentered(world, star, "Glow", {0, 0}, {side * 1.6f, side * 1.6f});
    UiKit::AddImage(glow, "fx_glow", Engine::Color::Hex(0xFFE27A, 0.0f)).raycastTarget = false;
    UiKit::AddImage(star, "star_filled").raycastTarget = false;
    auto& animator = star.AddComponent<Engine::Animator>();
    animator.SetController(controller);
    // Keeps the gold star out of sight until StarIn plays; the Hidden clip holds the same zero
    // scale.
    star.transform().localScale = {0.0f, 0.0f};
    return animator;
}

// Each star needs a controller of its own, because the rotation keys are worked out from its tilt.
std::shared_ptr<Engine::AnimatorController> StarController(float tilt) {
    auto controller = std::make_shared<Engine::AnimatorController>();
    Engine::AnimationClip& hidden = controller->AddClip("Hidden", 0.05f);
    hidden.AddTrack(Engine::AnimatedProperty::Scale).Key(0.0f, 0.0f);
    Engine::AnimationClip& in = controller->AddClip("StarIn", 0.6f);
    // Drops in large and turned, overshoots, settles; lands ("Impact") at the overshoot.
    in.AddTrack(Engine::AnimatedProperty::Scale)
        .Key(0.0f, 2.4f)
        .Key(0.28f, 0.88f)
        .Key(0.42f, 1.12f)
        .Key(0.6f, 1.0f);
    // For a tilt of 14 the star turns from -56 to 14 degrees and is in line with its slot by 0.28
    // seconds.
    in.AddTrack(Engine::AnimatedProperty::Rotation).Key(0.0f, tilt - 70.0f).Key(0.28f, tilt);
    in.AddTrack(Engine::AnimatedProperty::Alpha).Key(0.0f, 0.0f).Key(0.16f, 1.0f);
    // The glow holds still and transparent up to 0.28, then flares, so the flash follows the
    // landing.
    in.AddTrack(Engine::AnimatedProperty::Scale, "Glow")
        .Key(0.0f, 0.2f)
        .Key(0.28f, 0.2f)
        .Key(0.45f, 1.3f)
        .Key(0.6f, 1.0f);
    in.AddTrack(Engine::AnimatedProperty::Alpha, "Glow")
        .Key(0.0f, 0.0f)
        .Key(0.28f, 0.0f)
        .Key(0.4f, 0.95f)
        .Key(0.6f, 0.55f);
    // The time has to match the 0.28 keys above, or the vibration drifts from the landing. The
    // name must match the listener added in RegisterTemplate.
    in.AddEvent(0.28f, "Impact");
    controller->AddState("Hidden", "Hidden");
    // PlayStarAfter starts this state by name.
    controller->AddState("StarIn", "StarIn");
    return controller;
}

}  // namespace

void WinPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(TEMPLATE_PATH, [](Engine::World& w, GameObject* parent) -> GameObject& {
        PopupFrame frame = PopupFrame::Begin(w, parent, "WinPopup", {640, 920}, "Level Cleared!");
        auto& popup = frame.root->AddComponent<WinPopup>();
        GameObject& panel = *frame.panel;
        Engine::ComponentRef<WinPopup> self(&popup);
        // Turns a method into a press handler that looks the popup up at the moment of the press
        // and does nothing once it is gone.
        auto bind = [self](void (WinPopup::*action)()) {
            return [self, action] {
                if (WinPopup* p = self.get()) (p->*action)();
            };
        };

        // The stars: the middle one higher and larger.
        const float tilts[] = {14.0f, 0.0f, -14.0f};
        const Engine::Vec2 spots[] = {{-178, 246}, {0, 274}, {178, 246}};
        const float sides[] = {150, 184, 150};
        Engine::Animator* stars[3] = {};
        for (int i = 0; i < 3; ++i) {
            stars[i] = &MakeStar(w, panel, "Star" + std::to_string(i + 1), spots[i], sides[i], tilts[i],
                                 StarController(tilts[i]));
            // `i` is captured by value, giving each star its own id from 0 to 2.
            stars[i]->AddEventListener("Impact", [self, i] {
                if (WinPopup* p = self.get()) p->OnStarImpact(i);
            });
        }
        popup.star1 = stars[0];
        popup.star2 = stars[1];
        popup.star3 = stars[2];

        popup.levelText = UiKit::MakeLabel(w, panel, "Level", "Level", {0, 158}, {520, 56}, 40, UiKit::INK)
                              .GetComponent<Engine::Text>();
        // Tall enough for the score in large text too.
        GameObject& scorePlate = UiKit::MakeCentered(w, panel, "ScorePlate", {0, 78}, {420, 108});
        UiKit::AddImage(scorePlate, "panel_dark").raycastTarget = false;
        UiKit::MakeLabel(w, scorePlate, "Caption", "Score", {0, 30}, {380, 34}, 26, UiKit::GOLD);
        popup.scoreText =
            UiKit::MakeLabel(w, scorePlate, "Score", "0", {0, -16}, {380, 56}, 44, UiKit::CREAM, true)
                .GetComponent<Engine::Text>();

        // The coins won, with the way to the coin shop.
        GameObject& coins = UiKit::MakeCentered(w, panel, "Coins", {0, -10}, {260, 64});
        UiKit::MakeImage(w, coins, "Coin", "coin", {-84, 0}, {60, 60});
        popup.coinCountText =
            UiKit::MakeLabel(w, coins, "Count", "+0", {6, 0}, {130, 56}, 44, UiKit::GOLD, true)
                .GetComponent<Engine::Text>();
        UiKit::MakeIconButton(w, coins, "ShopButton", "button_plus", {104, 0}, {54, 54},
                              bind(&WinPopup::OpenCoinPopup));

        // The star box and the video offer share one shelf.
        GameObject& shelf = UiKit::MakeCentered(w, panel, "Shelf", {0, -142}, {560, 170});
        UiKit::AddImage(shelf, "panel_inner").raycastTarget = false;
        // Same place and size as the ready button below; CheckCanOpenStarBox chooses between them,
        // not this builder.
        popup.disabledStarBox =
            &UiKit::MakeIconButton(w, shelf, "StarBoxLocked", "star_box_closed", {-190, 14}, {132, 116},
                                   bind(&WinPopup::OnStarBoxButtonPressed));
        popup.disabledStarBox->GetComponent<Engine::Image>()->color = Engine::Color::Hex(0x9A9A9A);
        popup.enabledStarBox = &UiKit::MakeIconButton(w, shelf, "StarBoxReady", "star_box_open", {-190, 14},
                                                      {132, 116}, bind(&WinPopup::OnStarBoxButtonPressed));
        PopupWidgets::Breathe(w, *popup.enabledStarBox, 1.08f, 0.6f);
        GameObject& count = UiKit::MakeCentered(w, shelf, "StarCount", {-190, -58}, {130, 44});
        UiKit::AddImage(count, "panel_dark").raycastTarget = false;
        UiKit::MakeImage(w, count, "Star", "star_filled", {-44, 0}, {40, 40});
        popup.starCountText =
            UiKit::MakeLabel(w, count, "Count", "0/0", {14, 0}, {96, 40}, 28, UiKit::CREAM, true)
                .GetComponent<Engine::Text>();
        // Holds the pitch and the button together, so that the whole offer can go at once.
        popup.bottomPanel = &UiKit::MakeCentered(w, shelf, "BottomPanel", {90, 0}, {340, 150});
        UiKit::MakeLabel(w, *popup.bottomPanel, "Pitch", "More coins?", {0, 44}, {320, 40}, 30, UiKit::INK);
        // The caption is made from VIDEO_LEVEL_COIN, the same constant OnAdButtonPressed adds, so
        // the promise and the sum agree.
        popup.rewardedAdButton = &PopupWidgets::MakeVideoOffer(
            w, *popup.bottomPanel, "RewardedAdButton", {0, -18}, {250, 86},
            "+" + std::to_string(VIDEO_LEVEL_COIN), bind(&WinPopup::OnAdButtonPressed));

        UiKit::MakeIconButton(w, panel, "ReplayButton", "button_replay", {-210, -330}, {112, 112},
                              bind(&WinPopup::OnReplayButtonPressed));
        GameObject& next = UiKit::MakeTextButton(w, panel, "NextButton", "button_green", "Next", {0, -330},
                                                 {260, 116}, bind(&WinPopup::OnNextButtonPressed), 48);
        Presentation::TweenButtonTrigger::AddMotion(next, true);
        UiKit::MakeIconButton(w, panel, "ShareButton", "button_share", {210, -330}, {112, 112},
                              bind(&WinPopup::ExecuteShare));
        // Shares OnPushedBack, so it leads to the map by way of an interstitial.
        UiKit::MakeIconButton(w, panel, "HomeButton", "button_close", {300, 450}, {90, 90},
                              bind(&WinPopup::OnPushedBack));
        return frame.Finish(popup);
    });
}

}  // namespace Veldane::Game::Popups
