/*
 * Builds the pieces that several popups share: buttons marked with a video, the coins-for-a-video
 * offer, and rows of goal elements. The offer is a video button wrapped together with a cooling
 * plate, and both are linked into one RewardedAdButton. Goal rows build on each other: RowCentres
 * gives the positions, LayoutGoals makes and fills the elements, and LayoutGoalProgress then
 * updates them from the game state. PayCoinsForVideo settles a finished offer through the global
 * PuzzleMatchManager.
 */
#include "game/popups/PopupWidgets.h"

#include "core/BaseScene.h"
#include "core/Popup.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/level/GameState.h"
#include "game/common/level/Goal.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/ui/GoalUiElement.h"
#include "services/RewardedAdButton.h"

namespace Veldane::Game::Popups {

using Core::UiKit;
using Engine::GameObject;
using Engine::Vec2;

GameObject& PopupWidgets::MakeVideoButton(Engine::World& world, GameObject& parent, const std::string& name,
                                          const std::string& sprite, const std::string& label, Vec2 position,
                                          Vec2 size, std::function<void()> onClick, float fontSize) {
    GameObject& button = UiKit::MakeTextButton(world, parent, name, sprite, label, position, size,
                                               std::move(onClick), fontSize);
    // The label makes room for the mark on the left, and shrinks within what is left.
    const float mark = size.y * 0.62f;
    // On a 260 by 100 button the mark is 62 wide, so the label moves right by 35 and loses 78 of
    // its width.
    if (auto* text = button.GetComponentInChildren<Engine::Text>()) {
        auto* rt = text->gameObject().GetComponent<Engine::RectTransform>();
        rt->SetAnchoredPosition({mark * 0.5f + 4.0f, 4});
        rt->sizeDelta.x -= mark + 16.0f;
    }
    // The mark's left edge sits 16 inside the button's: at 260 by 100 its centre is at x -83, and
    // it covers -114 to -52.
    UiKit::MakeImage(world, button, "VideoMark", "button_video", {-size.x * 0.5f + mark * 0.5f + 16.0f, 4},
                     {mark, mark});
    return button;
}

Core::RewardedAdButton& PopupWidgets::MakeVideoOffer(Engine::World& world, GameObject& parent,
                                                     const std::string& name, Vec2 position, Vec2 size,
                                                     const std::string& label,
                                                     std::function<void()> onClick) {
    GameObject& offer = UiKit::MakeCentered(world, parent, name, position, size);
    // Adding the component to an inactive object keeps it from waking before `coolText`,
    // `adButton`, `adCool` and `tweenBtnTrigger` are set below. Reactivating the offer must
    // therefore stay the last step.
    offer.SetActive(false);  // wakes with its links set
    auto& rewarded = offer.AddComponent<Core::RewardedAdButton>();
    GameObject& face = MakeVideoButton(world, offer, "Offer", "button_orange", label, {0, 0}, size,
                                       std::move(onClick), size.y * 0.4f);
    UiKit::MakeImage(world, face, "Coin", "coin", {size.x * 0.5f - size.y * 0.32f, size.y * 0.3f},
                     {size.y * 0.46f, size.y * 0.46f});
    // The plate has the same centre and size as the face, so it fills exactly the same spot when
    // shown in its place.
    GameObject& cool = UiKit::MakeCentered(world, offer, "Cooling", {0, 0}, size);
    UiKit::AddImage(cool, "panel_dark").raycastTarget = false;
    UiKit::MakeImage(world, cool, "Mark", "button_video", {-size.x * 0.5f + size.y * 0.45f, 0},
                     {size.y * 0.6f, size.y * 0.6f});
    rewarded.coolText = UiKit::MakeLabel(world, cool, "Time", "", {size.y * 0.3f, 0},
                                         {size.x - size.y, size.y * 0.6f}, size.y * 0.36f, UiKit::CREAM, true)
                            .GetComponent<Engine::Text>();
    rewarded.adButton = &face;
    rewarded.adCool = &cool;
    rewarded.tweenBtnTrigger = face.GetComponent<Engine::Button>();
    offer.SetActive(true);
    return rewarded;
}

// The row is centred on 0 by starting half of its total span to the left. Three elements 100 wide
// with a gap of 18 have a step of 118 and land at -118, 0 and 118; two land at -59 and 59. A count
// of zero or less gives an empty list.
std::vector<float> PopupWidgets::RowCentres(int count, float width, float gap) {
    std::vector<float> xs;
    if (count <= 0) return xs;
    const float step = width + gap;
    const float first = -step * static_cast<float>(count - 1) * 0.5f;
    for (int i = 0; i < count; ++i) xs.push_back(first + step * static_cast<float>(i));
    return xs;
}

// Returns one element per goal, in the order of `goals`. Each pointer is dereferenced, so the list
// must hold no nulls.
std::vector<UI::GoalUiElement*> PopupWidgets::LayoutGoals(Engine::World& world, GameObject& group,
                                                          const std::vector<const Common::Goal*>& goals,
                                                          Vec2 size) {
    std::vector<UI::GoalUiElement*> elements;
    const std::vector<float> xs = RowCentres(static_cast<int>(goals.size()), size.x, 18.0f);
    for (size_t i = 0; i < goals.size(); ++i) {
        UI::GoalUiElement& element = UI::GoalUiElement::Make(world, group, {xs[i], 0.0f}, size);
        element.Fill(*goals[i]);
        elements.push_back(&element);
    }
    return elements;
}

std::vector<UI::GoalUiElement*> PopupWidgets::LayoutGoalProgress(
    Engine::World& world, GameObject& group, const std::vector<std::unique_ptr<Common::Goal>>& goals,
    const Common::GameState& state, Vec2 size) {
    // Null goals are dropped before the layout, so they leave no hole in the row. The filtered
    // list also keeps `all[i]` and `elements[i]` on the same goal, which the loop below relies on;
    // indexing `goals` there would slip after a null.
    std::vector<const Common::Goal*> all;
    for (const auto& goal : goals)
        if (goal) all.push_back(goal.get());
    std::vector<UI::GoalUiElement*> elements = LayoutGoals(world, group, all, size);
    for (size_t i = 0; i < elements.size(); ++i) {
        UI::GoalUiElement* element = elements[i];
        element->UpdateGoal(state);
        // A score goal counts no objects, so its element shows the score still missing itself.
        if (const auto* score = dynamic_cast<const Common::ReachScoreGoal*>(all[i])) {
            if (element->image) {
                element->image->sprite = "star_filled";
                element->image->gameObject().SetActive(true);
            }
            // With a goal of 500 and a score of 350 the element shows 150; from 500 upwards it
            // gets the tick instead of a zero or negative number.
            const int missing = score->score - state.score;
            if (missing <= 0)
                element->SetCompletedTick(true);
            else if (element->amountText)
                element->amountText->text = std::to_string(missing);
        }
    }
    return elements;
}

// Without a manager nothing happens at all: no coins, no notice, and the offer stays. A null scene
// skips just the notice, and the coins are still added.
void PopupWidgets::PayCoinsForVideo(Core::BaseScene* scene, GameObject*& offerPanel) {
    Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
    if (!manager) return;
    manager->OnStartAdCool();
    if (manager->coinsSystem) manager->coinsSystem->BuyCoins(manager->gameConfig.rewardedAdCoins);
    if (scene) scene->OpenOverPopup<Core::Popup>("Popups/AdsRewardPopUp");
    if (offerPanel) offerPanel->world().Destroy(*offerPanel);
    // `offerPanel` is a reference to the caller's own pointer, so clearing it here keeps the
    // caller from holding on to the destroyed object.
    offerPanel = nullptr;
}

// The tween runs from the object's current scale to `scale` and back, each way taking `seconds`;
// -1 loops means it has no end of its own.
void PopupWidgets::Breathe(Engine::World& world, GameObject& object, float scale, float seconds) {
    world.tweens()
        .Scale(object.transform(), {scale, scale}, seconds, Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo);
}

}  // namespace Veldane::Game::Popups
