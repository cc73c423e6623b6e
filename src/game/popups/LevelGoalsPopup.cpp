/*
 * Shows a level's goals before play and starts its own closing once, whichever comes first: the
 * timer, the play button, the back key or a finished video. Those paths share isClosed, which each
 * one tests and sets before calling Close. A video press stops the timer and holds the back key
 * until the scene's ad callbacks report how it went. SetGoals fills the goal box the template
 * built.
 */
#include "game/popups/LevelGoalsPopup.h"

#include <string>

#include "core/BaseScene.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/common/level/Goal.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupWidgets.h"
#include "game/scenes/GameScene.h"
#include "presentation/TweenButtonTrigger.h"
#include "services/AdvertiseManager.h"
#include "services/FirebaseManager.h"

namespace Veldane::Game::Popups {

using Core::UiKit;
using Engine::GameObject;

void LevelGoalsPopup::Start() {
    Popup::Start();
    // The handle is kept so that a video press can stop the countdown.
    autoKillRoutine = StartRoutine(AutoKill(autoKillSec));
}

Engine::Routine LevelGoalsPopup::AutoKill(float seconds) {
    co_await Engine::WaitSeconds{seconds};
    // The wait is over and this run goes on to its end, so the handle is dropped and later code
    // has no finished routine to stop.
    autoKillRoutine = {};
    if (isClosed) co_return;
    isClosed = true;
    Close();
}

// Splits the goals into elements to draw and one line of score text. With a collect goal and a
// score goal of 5000, the box shows one element and the line below reads "and reach 5000 points".
// With the score goal alone, its own text fills the box and the line below stays hidden.
void LevelGoalsPopup::SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals) {
    if (!goalGroup) return;
    std::vector<const Common::Goal*> shown;
    std::string scoreLine;
    int scoreTarget = 0;
    for (const auto& goal : goals) {
        if (!goal) continue;
        if (dynamic_cast<const Common::ReachScoreGoal*>(goal.get())) {
            // The first score goal with a text wins; later ones are skipped but still kept out of
            // the box.
            if (scoreLine.empty()) {
                scoreLine = goal->Text();
                scoreTarget = goal->Target();
            }
            continue;
        }
        shown.push_back(goal.get());
    }
    // A level with nothing to collect still says what it asks for, instead of an empty box.
    if (shown.empty() && !scoreLine.empty()) {
        UiKit::MakeLabel(world(), *goalGroup, "ScoreGoal", scoreLine, {0, 0}, {480, 80}, 44, UiKit::GOLD,
                         true);
        return;
    }
    PopupWidgets::LayoutGoals(world(), *goalGroup, shown, goalTemplate);
    // The goal panel leaves the score goal out; it is still the level's to meet.
    if (!scoreLine.empty() && scoreLineText) {
        scoreLineText->text = "and reach " + std::to_string(scoreTarget) + " points";
        scoreLineText->gameObject().SetActive(true);
    }
}

void LevelGoalsPopup::CloseAndStartGame() {
    if (isClosed) return;
    isClosed = true;
    Close();
}

void LevelGoalsPopup::OnPushedBack() {
    // While a video is pending isCanBack is false, so the back key does nothing.
    if (isCanBack) CloseAndStartGame();
}

void LevelGoalsPopup::AddMoveStart() {
    if (auto* scene = dynamic_cast<Scenes::GameScene*>(parentScene.get())) scene->AddMoveStart(addMoveCount);
}

void LevelGoalsPopup::OnViewAdsPressed() {
    Core::BaseScene* scene = parentScene.get();
    if (isClosed || !scene) return;
    // A video can outlast the countdown, and the timer would then close the popup before the
    // reward is handed out.
    StopRoutine(autoKillRoutine);
    autoKillRoutine = {};
    isCanBack = false;
    Engine::ComponentRef<LevelGoalsPopup> self(this);
    // Runs on the scene, perhaps after the popup has gone, so it looks the popup up again. The
    // moves are granted before closing, so play starts with them.
    scene->adFinishedAction = [self] {
        LevelGoalsPopup* p = self.get();
        if (!p || p->isClosed) return;
        Core::FirebaseManager::Instance().isPureRecordClear = false;
        p->AddMoveStart();
        p->isClosed = true;
        p->Close();
    };
    // After a notice that no video came, the goals stay a moment longer, then play starts.
    scene->onFailedAd = [self] {
        if (LevelGoalsPopup* p = self.get(); p && !p->isClosed) {
            // Any timer still running is stopped first, so that repeated failures leave one
            // countdown and not several.
            p->StopRoutine(p->autoKillRoutine);
            p->autoKillRoutine = p->StartRoutine(p->AutoKill(1.0f));
        }
    };
    // Gives the back key back once the scene reports the ad's return.
    scene->onReceiveAd = [self] {
        if (LevelGoalsPopup* p = self.get()) p->isCanBack = true;
    };
    Engine::ComponentRef<Core::BaseScene> owner(scene);
    // The scene's callbacks are set before this call, so they are in place however soon the result
    // arrives.
    Core::AdvertiseManager::StartAdvertiseReward([owner](Core::AdResult result) {
        if (Core::BaseScene* s = owner.get()) s->HandleAdResult(result);
    });
}

void LevelGoalsPopup::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(TEMPLATE_PATH, [](Engine::World& w, GameObject* parent) -> GameObject& {
        PopupFrame frame = PopupFrame::Begin(w, parent, "GameStartPopUp", {620, 640}, "Set Sail!");
        auto& popup = frame.root->AddComponent<LevelGoalsPopup>();
        const auto* manager = Common::PuzzleMatchManager::instance;
        // Without a manager the label falls back to level 1.
        const int level = manager ? manager->lastSelectedLevel : 1;
        popup.levelText = UiKit::MakeLabel(w, *frame.panel, "Level", "Level " + std::to_string(level),
                                           {0, 200}, {520, 60}, 44, UiKit::INK)
                              .GetComponent<Engine::Text>();
        UiKit::MakeLabel(w, *frame.panel, "Hint", "Collect these treasures", {0, 145}, {520, 44}, 30,
                         UiKit::INK);
        GameObject& well = UiKit::MakeCentered(w, *frame.panel, "GoalWell", {0, 20}, {540, 190});
        UiKit::AddImage(well, "panel_dark").raycastTarget = false;
        popup.goalGroup = &UiKit::MakeCentered(w, well, "GoalGroup", {0, 6}, {520, 170});
        popup.scoreLineText =
            UiKit::MakeLabel(w, *frame.panel, "ScoreLine", "", {0, -102}, {520, 42}, 30, UiKit::INK)
                .GetComponent<Engine::Text>();
        // Hidden until SetGoals has both a score goal and other goals to show.
        popup.scoreLineText->gameObject().SetActive(false);

        Engine::ComponentRef<LevelGoalsPopup> self(&popup);
        // The label is made from addMoveCount as the template is built, giving "+3 Moves" by
        // default. Changing the count on a live popup alters the grant but not this text.
        PopupWidgets::MakeVideoButton(w, *frame.panel, "AdsButton", "button_orange",
                                      "+" + std::to_string(popup.addMoveCount) + " Moves", {-135, -185},
                                      {250, 104},
                                      [self] {
                                          if (LevelGoalsPopup* p = self.get()) p->OnViewAdsPressed();
                                      },
                                      30);  // clear of the video mark
        GameObject& play = UiKit::MakeTextButton(
            w, *frame.panel, "PlayButton", "button_green", "Play", {135, -185}, {250, 104},
            [self] {
                if (LevelGoalsPopup* p = self.get()) p->CloseAndStartGame();
            },
            46);
        Presentation::TweenButtonTrigger::AddMotion(play, true);
        return frame.Finish(popup);
    });
}

}  // namespace Veldane::Game::Popups
