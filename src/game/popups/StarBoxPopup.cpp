/*
 * Runs the star chest from closed box to paid reward. The two slots are filled by the opener
 * before Start, or drawn at random in Start if none were. Opening spends the star price and sets
 * isConsumedStar, the flag that every later step depends on. Taking the reward only plays the
 * leaving clip; that clip's "Disappeared" event closes the popup, and OnDestroy makes the payment.
 * A finished video pays once straight away, so the payment in OnDestroy becomes the second half of
 * the double.
 */
#include "game/popups/StarBoxPopup.h"

#include <string>

#include "core/BaseScene.h"
#include "core/ProtectedSettingsStore.h"
#include "core/ResourceManager.h"
#include "core/SceneAudio.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/common/profile/StarSystem.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupWidgets.h"
#include "game/ui/BuyBoosterButton.h"
#include "services/AdvertiseManager.h"

namespace Veldane::Game::Popups {

using Common::BoosterType;
using Common::PuzzleMatchManager;
using Core::UiKit;
using Engine::GameObject;

namespace {
// Indexed by the draw in FillRandomRewards, so the order here decides which booster each number
// gives.
constexpr BoosterType kDrawnBoosters[] = {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::ColorBomb};

// Adds to the stock as the scene does; a popup whose scene has gone still pays out.
void AddBooster(Core::BaseScene* scene, BoosterType type) {
    if (scene) {
        scene->SetBoosterAmount(type, 1);
        return;
    }
    // The key is built from the enum's number, so renumbering BoosterType would point existing
    // stock at other boosters.
    const int index = static_cast<int>(type);
    const std::string key = "num_boosters_" + std::to_string(index);
    const int total = Core::ProtectedSettingsStore::GetInt(key) + 1;
    Core::ProtectedSettingsStore::SetInt(key, total);
    Core::ProtectedSettingsStore::Save();
    // Tells the manager the new total, not the amount added.
    if (auto* manager = PuzzleMatchManager::instance) manager->ExecuteUpdateBoosterAmount(index, total);
}
}  // namespace

std::string StarBoxPopup::GetBoosterIconSprite(BoosterType boosterType) {
    return UI::BuyBoosterButton::IconSprite(boosterType);
}

// Records what a slot pays and draws it. A gold amount above 0 makes it a coin slot; 0 or less
// makes it a booster slot, and ReceiveStarReward applies the same test when paying. The slot
// number is 1 or 2, and anything but 1 is treated as 2.
void StarBoxPopup::FillSlot(int slot, int gold, BoosterType booster) {
    // Filling even one slot is enough to stop Start from drawing, so an opener has to set its
    // rewards before Start runs.
    slotsFilled = true;
    Engine::Image* icon = slot == 1 ? rewardIcon1 : rewardIcon2;
    Engine::Text* text = slot == 1 ? rewardText1 : rewardText2;
    (slot == 1 ? rewardGold1 : rewardGold2) = gold;
    if (gold > 0) {
        if (text) text->text = "+" + std::to_string(gold);
        if (icon) icon->sprite = "coin_stack";
        return;
    }
    (slot == 1 ? rewardBoosterType1 : rewardBoosterType2) = booster;
    if (text) text->text = "+1";
    if (icon) {
        const std::string name = GetBoosterIconSprite(booster);
        const auto* resources = Core::ResourceManager::instance;
        // Without a resource manager the plain sprite name is used as it is.
        icon->sprite = resources ? resources->GetCommonSprite(name) : name;
    }
}

// The booster passed here is only a filler: for a positive amount FillSlot returns before storing
// it.
void StarBoxPopup::SetStarReward1(int rewardGold) {
    FillSlot(1, rewardGold, BoosterType::Lollipop);
}
void StarBoxPopup::SetStarReward1(BoosterType rewardBooster) {
    FillSlot(1, 0, rewardBooster);
}
void StarBoxPopup::SetStarReward2(int rewardGold) {
    FillSlot(2, rewardGold, BoosterType::Lollipop);
}
void StarBoxPopup::SetStarReward2(BoosterType rewardBooster) {
    FillSlot(2, 0, rewardBooster);
}

void StarBoxPopup::FillRandomRewards(Engine::Random& random) {
    for (int slot = 1; slot <= 2; ++slot) {
        // The draw has to lie from 0 to 3: 3 means coins, and the rest index the three boosters.
        // Each slot draws for itself, so both may hold the same reward.
        const int draw = random.Range(4);
        if (draw == 3)
            FillSlot(slot, REWARD_GOLD, BoosterType::Lollipop);
        else
            FillSlot(slot, 0, kDrawnBoosters[draw]);
    }
}

void StarBoxPopup::Start() {
    Popup::Start();
    if (idleParticle) idleParticle->SetActive(true);
    if (openBundle) openBundle->SetActive(false);
    if (openParticle) openParticle->SetActive(false);
    if (rewardButtons) rewardButtons->SetActive(false);
    // The listener holds the scene by reference as well, because the scene may be gone by the time
    // the popup closes.
    Engine::ComponentRef<Core::BaseScene> owner(parentScene.get());
    onClose.AddListener([owner] {
        if (Core::BaseScene* s = owner.get()) s->CloseNativeBanner();
    });
    // An opener that named no rewards gets the usual draw.
    if (!slotsFilled) {
        // The seed depends only on the object's id, so equal ids give equal seeds; an id of 10
        // gives 10 * 7919 + 17 = 79207.
        Engine::Random random(static_cast<uint64_t>(gameObject().id()) * 7919u + 17u);
        FillRandomRewards(random);
    }
}

void StarBoxPopup::OnOpenButtonPressed() {
    // The isConsumedStar test keeps a second press from spending the price twice.
    if (isClose || isConsumedStar) return;
    isCanBack = false;
    if (idleBundle) idleBundle->SetActive(false);
    if (idleParticle) idleParticle->SetActive(false);
    if (openBundle) openBundle->SetActive(true);
    if (openParticle) openParticle->SetActive(true);
    if (openButton) openButton->SetActive(false);
    if (rewardButtons) rewardButtons->SetActive(true);
    if (auto* manager = PuzzleMatchManager::instance; manager && manager->starSystem)
        manager->starSystem->SpendStar();
    // Set before onOpenStarBox is called, so a callback already finds the box opened. From here on
    // the rewards are owed, and OnDestroy pays them.
    isConsumedStar = true;
    Core::SceneAudio::Current().PlaySound("StarBoxOpen");
    if (rewardAnim) rewardAnim->Play("StarBoxReward");
    if (onOpenStarBox) onOpenStarBox();
}

// True only while the reveal itself is running. With no animator it is false, so the buttons do
// not wait for a clip that cannot play.
bool StarBoxPopup::IsRewardAnimPlaying() const {
    return rewardAnim && rewardAnim->IsInState("StarBoxReward") && rewardAnim->isPlaying();
}

// The first press may only hurry the reveal; a press after it has ended starts the leaving clip.
// Nothing is granted here, since the payment waits for OnDestroy.
void StarBoxPopup::OnReceiveButtonPressed() {
    if (isClose || !isConsumedStar) return;
    if (IsRewardAnimPlaying()) {
        IncreaseSpeedOpenAnim();
        return;
    }
    // A further press during the leaving clip would start it over and put off its closing event.
    if (rewardAnim && rewardAnim->IsInState("StarBoxDisappear")) return;
    if (rewardAnim) rewardAnim->Play("StarBoxDisappear");
    Core::SceneAudio::Current().PlaySound("PopupMove");
}

// Follows the same steps as taking the reward, but the leaving clip waits for the video to finish.
// It needs a live scene, because the scene carries the callbacks and handles the result.
void StarBoxPopup::OnAdButtonPressed() {
    Core::BaseScene* scene = parentScene.get();
    if (isClose || !isConsumedStar || !scene) return;
    if (IsRewardAnimPlaying()) {
        IncreaseSpeedOpenAnim();
        return;
    }
    if (rewardAnim && rewardAnim->IsInState("StarBoxDisappear")) return;
    isCanBack = false;
    Engine::ComponentRef<StarBoxPopup> self(this);
    Engine::ComponentRef<Core::BaseScene> owner(scene);
    // Both callbacks are in place before the video is started, so they are ready whenever its
    // result comes. They are stored on the scene and may outlive the popup, hence the reference in
    // place of `this`.
    scene->adFinishedAction = [self] {
        StarBoxPopup* p = self.get();
        if (!p) return;
        if (p->rewardAnim) p->rewardAnim->Play("StarBoxDisappear");
        Core::SceneAudio::Current().PlaySound("PopupMove");
        // Once now; the popup grants it again when it goes.
        p->ReceiveStarReward();
    };
    scene->onReceiveAd = [self] {
        if (StarBoxPopup* p = self.get()) p->isCanBack = true;
    };
    Core::AdvertiseManager::StartAdvertiseReward([owner](Core::AdResult result) {
        if (Core::BaseScene* s = owner.get()) s->HandleAdResult(result);
    });
}

// Pays both slots each time it is called and keeps no record of having done so. Callers decide how
// often that is: OnDestroy once, the finished video once more.
void StarBoxPopup::ReceiveStarReward() {
    auto* manager = PuzzleMatchManager::instance;
    const int golds[] = {rewardGold1, rewardGold2};
    const BoosterType boosters[] = {rewardBoosterType1, rewardBoosterType2};
    for (int i = 0; i < 2; ++i) {
        if (golds[i] > 0) {
            if (manager && manager->coinsSystem) manager->coinsSystem->BuyCoins(golds[i]);
        } else {
            // The scene may be null here, for instance when it goes down before the popup;
            // AddBooster then writes the stock itself.
            AddBooster(parentScene.get(), boosters[i]);
        }
    }
    Core::ProtectedSettingsStore::Save();
}

void StarBoxPopup::IncreaseSpeedOpenAnim() {
    // The earlier routine must stop first, or it would reset the speed too soon. With presses at 0
    // and 0.3 s, the first would end the rush at 0.5 s instead of 0.8 s.
    StopRoutine(speedUpRoutine);
    speedUpRoutine = StartRoutine(SpeedUp());
}

// Plays at four times the speed for wfSec. At the default 0.5 s that covers up to 2 s of
// animation, so one press is enough to run out the 1.4 s reveal.
Engine::Routine StarBoxPopup::SpeedUp() {
    if (rewardAnim) rewardAnim->speed = FAST_SPEED;
    co_await Engine::WaitSeconds{wfSec};
    if (rewardAnim) rewardAnim->speed = 1.0f;
    // Clears the handle so that it no longer refers to a routine that has finished.
    speedUpRoutine = {};
}

// Before the box is opened, back is left to the base class. Afterwards the base handler is not
// called at all, so back does not close the popup by that way.
void StarBoxPopup::OnPushedBack() {
    if (!isConsumedStar) {
        Popup::OnPushedBack();
        return;
    }
    // An opened box is left by taking its reward; back only hurries the reward along.
    if (isCanBack) return;
    if (IsRewardAnimPlaying()) IncreaseSpeedOpenAnim();
}

void StarBoxPopup::OnDestroy() {
    // Pays however the popup came to its end, and an unopened box pays nothing. Clearing the flag
    // next keeps a repeated call from paying again.
    if (isConsumedStar) ReceiveStarReward();
    isConsumedStar = false;
    Popup::OnDestroy();
}

// --- the template ---------------------------------------------------------------------------------

namespace {

// Builds the three clips the stage's animator plays. The track paths start below the stage and
// must match the object names given in RegisterTemplate: OpenBundle, with Chest, Reward1 and
// Reward2 inside it.
std::shared_ptr<Engine::AnimatorController> RewardController() {
    auto controller = std::make_shared<Engine::AnimatorController>();
    // Holds both rewards at scale 0, so they stay out of sight until the reveal.
    Engine::AnimationClip& idle = controller->AddClip("Idle", 0.05f);
    for (const char* slot : {"OpenBundle/Reward1", "OpenBundle/Reward2"})
        idle.AddTrack(Engine::AnimatedProperty::Scale, slot).Key(0, 0.0f);
    // The rewards rise out of the chest one after the other.
    Engine::AnimationClip& reward = controller->AddClip("StarBoxReward", 1.4f);
    // The second reward sets off at 0.55 s, before the first has settled at 0.8 s. It settles
    // itself at 1.15 s, which leaves a quarter of a second of rest before the 1.4 s clip ends.
    const float starts[] = {0.2f, 0.55f};
    const Engine::Vec2 from[] = {{-20, -150}, {20, -150}};
    const Engine::Vec2 to[] = {{-120, 80}, {120, 80}};
    for (int i = 0; i < 2; ++i) {
        const std::string slot = "OpenBundle/Reward" + std::to_string(i + 1);
        const float s = starts[i];
        reward.AddTrack(Engine::AnimatedProperty::Scale, slot)
            .Key(0, 0.0f)
            .Key(s, 0.2f)
            .Key(s + 0.4f, 1.25f)
            .Key(s + 0.6f, 1.0f);
        // The start position is keyed twice so the reward waits inside the chest until its turn.
        // The last key lifts it to y 80, above the y 40 it is built at.
        reward.AddTrack(Engine::AnimatedProperty::Position, slot)
            .Key(0, from[i])
            .Key(s, from[i])
            .Key(s + 0.45f, to[i]);
    }
    // The chest lands large, squeezes to 0.92 and is back at full size by 0.35 s, while the first
    // reward is on its way out.
    reward.AddTrack(Engine::AnimatedProperty::Scale, "OpenBundle/Chest")
        .Key(0, 1.3f)
        .Key(0.18f, 0.92f)
        .Key(0.35f, 1.0f);
    Engine::AnimationClip& gone = controller->AddClip("StarBoxDisappear", 0.45f);
    for (const char* slot : {"OpenBundle/Reward1", "OpenBundle/Reward2"})
        gone.AddTrack(Engine::AnimatedProperty::Scale, slot).Key(0, 1.0f).Key(0.15f, 1.2f).Key(0.45f, 0.0f);
    gone.AddTrack(Engine::AnimatedProperty::Scale, "OpenBundle/Chest").Key(0, 1.0f).Key(0.45f, 0.0f);
    // Placed at the very end, when chest and rewards have shrunk to nothing. The name must match
    // the listener added in RegisterTemplate, which closes the popup.
    gone.AddEvent(0.45f, "Disappeared");
    controller->AddState("Idle", "Idle");
    controller->AddState("StarBoxReward", "StarBoxReward");
    controller->AddState("StarBoxDisappear", "StarBoxDisappear");
    return controller;
}

// A soft light that keeps turning and breathing.
GameObject& MakeShine(Engine::World& w, GameObject& parent, const char* name, const char* sprite,
                      Engine::Vec2 at, float side, Engine::Color color) {
    GameObject& shine = UiKit::MakeCentered(w, parent, name, at, {side, side});
    // The light is wide and purely for show, so it must not catch presses meant for what lies near
    // it.
    UiKit::AddImage(shine, sprite, color).raycastTarget = false;
    // One full turn takes 6 s, or 60 degrees a second, and repeats without end.
    w.tweens().Rotate(shine.transform(), -360.0f, 6.0f).SetLoops(-1);
    PopupWidgets::Breathe(w, shine, 1.12f, 0.9f);
    return shine;
}

}  // namespace

void StarBoxPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(TEMPLATE_PATH, [](Engine::World& w, GameObject* parent) -> GameObject& {
        PopupFrame frame = PopupFrame::Begin(w, parent, "StarBoxPopUp", {620, 760}, "Star Chest");
        auto& popup = frame.root->AddComponent<StarBoxPopup>();
        GameObject& panel = *frame.panel;
        Engine::ComponentRef<StarBoxPopup> self(&popup);
        // Wraps a member function as a press handler that does nothing once the popup has gone.
        auto bind = [self](void (StarBoxPopup::*action)()) {
            return [self, action] {
                if (StarBoxPopup* p = self.get()) (p->*action)();
            };
        };

        popup.idleParticle =
            &MakeShine(w, panel, "IdleParticle", "fx_glow", {0, 60}, 360, Engine::Color::Hex(0xFFE8A0, 0.8f));
        popup.openParticle = &MakeShine(w, panel, "OpenParticle", "fx_burst", {0, 60}, 460,
                                        Engine::Color::Hex(0xFFF1B8, 0.9f));
        popup.idleBundle = &UiKit::MakeImage(w, panel, "IdleBundle", "star_box_closed", {0, 60}, {300, 262});
        PopupWidgets::Breathe(w, *popup.idleBundle, 1.05f, 0.5f);

        // The animator sits on a stage that stays active, so showing the open chest does not
        // restart it.
        GameObject& stage = UiKit::MakeCentered(w, panel, "Stage", {0, 40}, {560, 420});
        GameObject& open = UiKit::MakeStretch(w, stage, "OpenBundle");
        popup.openBundle = &open;
        // Positions add up through the parents: -120 inside a stage placed at 40 puts the chest at
        // -80 on the panel.
        UiKit::MakeImage(w, open, "Chest", "star_box_open", {0, -120}, {280, 245});
        Engine::Image* icons[2] = {};
        Engine::Text* texts[2] = {};
        for (int i = 0; i < 2; ++i) {
            GameObject& slot = UiKit::MakeCentered(w, open, "Reward" + std::to_string(i + 1),
                                                   {i == 0 ? -120.0f : 120.0f, 40}, {180, 200});
            UiKit::MakeImage(w, slot, "Glow", "fx_glow", {0, 20}, {220, 220})
                .GetComponent<Engine::Image>()
                ->color = Engine::Color::Hex(0xFFE27A, 0.7f);
            // Icon and amount are left blank here; FillSlot gives them their content.
            icons[i] =
                UiKit::MakeImage(w, slot, "Icon", "", {0, 20}, {130, 130}).GetComponent<Engine::Image>();
            texts[i] = UiKit::MakeLabel(w, slot, "Amount", "", {0, -70}, {170, 56}, 44, UiKit::GOLD, true)
                           .GetComponent<Engine::Text>();
        }
        // The arrays count from 0 and the slots from 1, so index 0 goes with Reward1 and its clip
        // tracks.
        popup.rewardIcon1 = icons[0];
        popup.rewardIcon2 = icons[1];
        popup.rewardText1 = texts[0];
        popup.rewardText2 = texts[1];
        popup.rewardAnim = &stage.AddComponent<Engine::Animator>();
        popup.rewardAnim->SetController(RewardController());
        // This is how both taking the reward and a finished video reach Close: each plays the
        // leaving clip, and its event arrives here.
        popup.rewardAnim->AddEventListener("Disappeared", [self] {
            if (StarBoxPopup* p = self.get()) {
                p->isSkipCloseSound = true;  // the take sound has played
                p->Close();
            }
        });

        popup.openButton = &UiKit::MakeTextButton(w, panel, "OpenButton", "button_green", "Open", {0, -270},
                                                  {300, 116}, bind(&StarBoxPopup::OnOpenButtonPressed), 48);
        // Sits at the same place as the open button, so only one of the two may show. Start hides
        // this group and OnOpenButtonPressed swaps them.
        GameObject& rewardButtons = UiKit::MakeCentered(w, panel, "RewardButtons", {0, -270}, {560, 120});
        popup.rewardButtons = &rewardButtons;
        // Take spans -260 to -10 and the video button 10 to 260, which fits the group's width of
        // 560 with a gap of 20 between them.
        UiKit::MakeTextButton(w, rewardButtons, "ReceiveButton", "button_green", "Take", {-135, 0},
                              {250, 110}, bind(&StarBoxPopup::OnReceiveButtonPressed), 44);
        PopupWidgets::MakeVideoButton(w, rewardButtons, "AdButton", "button_orange", "x2", {135, 0},
                                      {250, 110}, bind(&StarBoxPopup::OnAdButtonPressed), 44);
        frame.AddCloseButton(w, popup);
        return frame.Finish(popup);
    });
}

}  // namespace Veldane::Game::Popups
