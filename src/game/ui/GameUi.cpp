/*
 * Shows limit, score, level, goals and banners during a level, and tells where collected icons
 * should fly. SetGoals rebuilds the goal row; UpdateGoals, GoalScreenPosition and ShowWinBanner
 * then reach its elements by their place in the row, through GoalElement. GetGoalPosition goes one
 * step further and turns the screen point into a world point. Text, bar and banner links are
 * checked for null before use, so a layout may leave them out, and the three banners share
 * PlayBanner.
 */
#include "game/ui/GameUi.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/board/BoardCamera.h"
#include "game/common/level/Goal.h"
#include "game/ui/GoalUiElement.h"
#include "game/ui/ProgressBar.h"

namespace Veldane::Game::UI {

using Engine::GameObject;
using Engine::Vec2;

void GameUi::SetLimit(int amount) {
    if (limitText) limitText->text = std::to_string(amount);
}

void GameUi::SetScore(int score) {
    if (scoreText) scoreText->text = std::to_string(score);
    // The bar follows the score from here, so callers need no second call for it.
    SetProgressBar(score);
}

void GameUi::SetLevel(int level) {
    if (levelText) levelText->text = "Level " + std::to_string(level);
}

void GameUi::SetProgressBar(int score) {
    if (progressBar) progressBar->UpdateProgressBar(score);
}

void GameUi::InitializeProgressBar(int score1, int score2, int score3, int maxScore) {
    if (progressBar) progressBar->Fill(score1, score2, score3, maxScore);
}

void GameUi::SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals, bool scaleImages) {
    for (GameObject* old : goalObjects)
        if (old) world().Destroy(*old);
    // Both lists get one null slot per goal, and the elements are then packed at the front. If
    // there is no goalGroup the slots stay null and shownGoalCount gives 0.
    goalObjects.assign(goals.size(), nullptr);
    goalObjectTm.assign(goals.size(), nullptr);
    if (!goalGroup) return;

    int shown = 0;
    std::string summary;
    for (const auto& goal : goals) {
        if (!goal) continue;
        // Score goals get no element, only a summary text, and the first non-empty one is kept.
        // Indices therefore follow the shown elements, not the level's list: for score, A, B the
        // row holds A at 0, B at 1 and null at 2.
        if (dynamic_cast<const Common::ReachScoreGoal*>(goal.get())) {
            if (summary.empty()) summary = goal->Text();
            continue;
        }
        GoalUiElement& element = GoalUiElement::Make(world(), *goalGroup, {0.0f, 0.0f}, goalTemplate);
        element.Fill(*goal);
        goalObjects[static_cast<size_t>(shown)] = &element.gameObject();
        goalObjectTm[static_cast<size_t>(shown)] = element.gameObject().GetComponent<Engine::RectTransform>();
        ++shown;
    }

    // Side by side and centred; a panel too narrow for them all shrinks them to fit.
    float scale = scaleImages ? 0.8f : 1.0f;
    const auto* group = goalGroup->GetComponent<Engine::RectTransform>();
    // A group without a RectTransform gives a room of 0, which turns the shrinking off.
    const float room = group ? group->size().x : 0.0f;
    const float natural = shown * goalTemplate.x * scale + std::max(shown - 1, 0) * goalGap;
    if (room > 0.0f && natural > room) scale *= room / natural;
    const float step = goalTemplate.x * scale + goalGap;
    // The row is centred on the group's middle. With three goals 100 wide, a gap of 10 and scale
    // 1, the step is 110 and the centres fall at -110, 0 and 110.
    const float first = -(shown - 1) * step * 0.5f;
    for (int i = 0; i < shown; ++i) {
        Engine::RectTransform* tm = goalObjectTm[static_cast<size_t>(i)];
        if (!tm) continue;
        tm->SetAnchoredPosition({first + step * static_cast<float>(i), 0.0f});
        tm->transform().localScale = {scale, scale};
    }
    if (goalSummaryText) {
        goalSummaryText->text = summary;
        // The summary is for levels whose goals produced no element; beside a row of elements it
        // stays hidden.
        goalSummaryText->gameObject().SetActive(shown == 0 && !summary.empty());
    }
}

void GameUi::UpdateGoals(const Common::GameState& state) {
    for (int i = 0; i < shownGoalCount(); ++i)
        if (GoalUiElement* element = GoalElement(i)) element->UpdateGoal(state);
}

// Counting can stop at the first null because SetGoals fills the slots from the front without
// holes.
int GameUi::shownGoalCount() const {
    int n = 0;
    while (n < static_cast<int>(goalObjects.size()) && goalObjects[static_cast<size_t>(n)]) ++n;
    return n;
}

GoalUiElement* GameUi::GoalElement(int index) const {
    GameObject* object = GetGoalObject(index);
    return object ? object->GetComponent<GoalUiElement>() : nullptr;
}

GameObject* GameUi::GetGoalObject(int index) const {
    if (index < 0 || index >= static_cast<int>(goalObjects.size())) return nullptr;
    GameObject* object = goalObjects[static_cast<size_t>(index)];
    // A slot can still point to an object that has been marked destroyed, so that case is reported
    // as null like an index out of range.
    return object && !object->isDestroyed() ? object : nullptr;
}

std::optional<Vec2> GameUi::GoalScreenPosition(int index) const {
    GoalUiElement* element = GoalElement(index);
    if (!element) return std::nullopt;
    // Icons land on the goal's own icon, which sits in the upper part of the element.
    const Engine::RectTransform* rt = nullptr;
    // A hidden or absent image can't serve as the target, so the element's own rectangle takes its
    // place.
    if (element->image && element->image->gameObject().activeSelf())
        rt = element->image->gameObject().GetComponent<Engine::RectTransform>();
    if (!rt) rt = element->gameObject().GetComponent<Engine::RectTransform>();
    if (!rt) return std::nullopt;
    const Engine::RectF r = rt->ScreenRect();
    // The target is the rectangle's centre: x 100, y 40, 60 wide and 80 high gives {130, 80}.
    return Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

std::optional<Vec2> GameUi::GetGoalPosition(int index) const {
    const std::optional<Vec2> screen = GoalScreenPosition(index);
    if (!screen) return std::nullopt;
    // The icons fly in the board's world, so the panel's screen point is taken back through the
    // camera that draws that world.
    if (worldCamera) return worldCamera->ScreenToWorld(*screen);
    // The first camera that exists decides: worldCamera, then boardCamera, then the main one. With
    // none of them there is no position, and callers must handle the empty optional.
    if (boardCamera) return boardCamera->ScreenToWorld(*screen);
    if (Engine::Camera* main = Engine::Camera::main()) return main->ScreenToWorld(*screen);
    return std::nullopt;
}

const char* GameUi::ComplimentWord(Common::ComplimentType type) {
    switch (type) {
        case Common::ComplimentType::Good:
            return "Good!";
        case Common::ComplimentType::Super:
            return "Super!";
        case Common::ComplimentType::Yummy:
            return "Treasure!";
    }
    // Reached only by a value the switch doesn't handle.
    return "Good!";
}

void GameUi::ShowLimitAlert() {
    if (limitAlertBanner) PlayBanner(*limitAlertBanner, 1.2f);
}

void GameUi::ShowCompliment(Common::ComplimentType type) {
    if (!complimentBanner) return;
    if (complimentLabel) {
        complimentLabel->text = ComplimentWord(type);
        // The longer the cascade, the bigger the word.
        const float sizes[] = {76.0f, 88.0f, 100.0f};
        // The clamp keeps the array index valid for any enum value; those above 2 take the largest
        // size, 100.
        complimentLabel->fontSize = sizes[std::clamp(static_cast<int>(type), 0, 2)];
    }
    PlayBanner(*complimentBanner, 0.6f);
}

void GameUi::ShowWinBanner() {
    for (int i = 0; i < shownGoalCount(); ++i)
        if (GoalUiElement* element = GoalElement(i)) element->SetCompletedTick(true);
    // The summary gets its tick only while it is visible, which is when SetGoals found no goal to
    // show as an element.
    if (goalSummaryTick && goalSummaryText && goalSummaryText->gameObject().activeSelf()) {
        goalSummaryTick->SetActive(true);
        goalSummaryTick->transform().localScale = {0.2f, 0.2f};
        world().tweens().Scale(goalSummaryTick->transform(), {1.0f, 1.0f}, 0.35f, Engine::Ease::OutBack);
    }
    if (complimentBanner) complimentBanner->SetActive(false);  // the win has the stage alone
    if (limitAlertBanner) limitAlertBanner->SetActive(false);
    if (winBanner) PlayBanner(*winBanner, 1.6f);
}

void GameUi::PlayBanner(GameObject& banner, float holdSeconds) {
    Engine::TweenManager& tweens = world().tweens();
    // Tweens of an earlier showing have to go first, or its pending fade would hide the banner in
    // the middle of the new one.
    tweens.KillTweensOf(banner);
    banner.SetActive(true);
    auto* group = banner.GetComponent<Engine::CanvasGroup>();
    // An earlier fade leaves alpha at 0, so without this reset a repeated banner would stay
    // invisible.
    if (group) group->alpha = 1.0f;
    banner.transform().localScale = {0.3f, 0.3f};
    tweens.Scale(banner.transform(), {1.0f, 1.0f}, 0.3f, Engine::Ease::OutBack);
    // Without a CanvasGroup there is nothing to fade, and the banner stays up until other code
    // deactivates it.
    if (!group) return;
    Engine::GameObject* target = &banner;
    // The delay counts from now and so includes the 0.3 s of growing. A hold of 0.6 starts the
    // fade at 0.9 s and deactivates the banner at 1.25 s.
    tweens.Fade(*group, banner, 0.0f, 0.35f, Engine::Ease::InQuad)
        .SetDelay(0.3f + holdSeconds)
        .OnComplete([target] { target->SetActive(false); });
}

}  // namespace Veldane::Game::UI
