/*
 * Shows one goal and how much of it is left. The goal's concrete class is found by dynamic_cast in
 * two places, SpriteNameFor for the icon and FinalCountFor for the matching counter in GameState,
 * and the two must cover the same kinds. Make builds the objects, Fill ties the element to a goal
 * and shows the full target, and each UpdateGoal then reads the current count and redraws only on
 * a change. The element keeps a plain pointer to the goal, so the goal must outlive its use here.
 */
#include "game/ui/GoalUiElement.h"

#include <algorithm>
#include <string>

#include "core/SpriteCatalog.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/JsonEnum.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/level/GameState.h"
#include "game/common/level/Goal.h"
#include "presentation/TweenScaler.h"

namespace Veldane::Game::UI {

using namespace Common;
using Core::UiKit;

namespace {
// Sprite names are built from enumerator names, so renaming an enumerator also changes the sprite
// that is looked up.
std::string Name(auto value) {
    return std::string(Engine::EnumToName(value));
}
}  // namespace

// An empty result does more than leave out the icon: Fill takes it to mean that the goal counts no
// objects and sets the target to 0. A new counting goal therefore needs a branch here as well as
// in FinalCountFor.
std::string GoalUiElement::SpriteNameFor(const Goal& goal) {
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(&goal)) return Name(g->jewelType) + "Jewel";
    if (const auto* g = dynamic_cast<const CollectElementGoal*>(&goal))
        return g->elementType == ElementType::Honey ? "Bubble" : Name(g->elementType);
    if (const auto* g = dynamic_cast<const CollectForwardElementGoal*>(&goal)) return Name(g->fwdElementType);
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(&goal)) {
        // Both sea shell states share one icon, but FinalCountFor still counts each block type
        // separately.
        switch (g->specialBlockType) {
            case SpecialBlockType::SeaShellOn:
            case SpecialBlockType::SeaShellOff:
                return "Pearl";
            case SpecialBlockType::SilverCoinBox:
                return "SilverCoin";
            default:
                return Name(g->specialBlockType);
        }
    }
    if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(&goal)) return Name(g->collectableType);
    if (dynamic_cast<const CollectGoldBarGoal*>(&goal)) return "GoldBar";
    return {};
}

// Kinds without a branch give 0, which agrees with the target of 0 that Fill sets for them.
int GoalUiElement::FinalCountFor(const Goal& goal, const GameState& state) {
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(&goal))
        return state.collectedCandies[g->jewelType];
    if (const auto* g = dynamic_cast<const CollectElementGoal*>(&goal))
        return state.collectedElements[g->elementType];
    if (const auto* g = dynamic_cast<const CollectForwardElementGoal*>(&goal))
        return state.collectedFwdElements[g->fwdElementType];
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(&goal))
        return state.collectedSpecialBlocks[g->specialBlockType];
    if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(&goal))
        return state.collectedCollectables[g->collectableType];
    if (dynamic_cast<const CollectGoldBarGoal*>(&goal)) return state.goldBarMissionCount;
    return 0;
}

void GoalUiElement::Awake() {
    // An element filled and completed before it first woke (under a popup still opening) keeps its tick.
    if (tickImage && !completed) tickImage->gameObject().SetActive(false);
}

// Progress made before this call is not shown: the text is the whole target until UpdateGoal runs
// with the state.
void GoalUiElement::Fill(const Goal& goal) {
    currentGoal = &goal;
    const std::string sprite = SpriteNameFor(goal);
    // Score goals have no amount of objects; every other kind counts toward its target.
    targetAmount = sprite.empty() ? 0 : goal.Target();
    currentAmount = 0;
    if (image) {
        // A name the sprite set lacks shows no icon rather than a blank box.
        const bool known = Core::SpriteCatalog::Get().Has(sprite);
        image->sprite = known ? sprite : std::string();
        image->gameObject().SetActive(known);
    }
    if (amountText) {
        amountText->text = std::to_string(targetAmount);
        amountText->gameObject().SetActive(true);
    }
}

// With a target of 20, a count of 17 shows "3" and plays the pop. A later count of 22 is cut to 20
// and brings the tick, and from then on the amounts are equal, so further calls return at once. A
// goal with target 0 returns the same way from the start, and so does an element that was never
// filled.
void GoalUiElement::UpdateGoal(const GameState& state) {
    if (!currentGoal || currentAmount == targetAmount) return;
    const int count = FinalCountFor(*currentGoal, state);
    if (count == currentAmount) return;
    currentAmount = count;
    if (currentAmount >= targetAmount) {
        // Cutting the overshoot keeps the remaining amount from going negative and makes the
        // equality test above work as the "already done" check.
        currentAmount = targetAmount;
        SetCompletedTick(true);
    }
    if (amountText) amountText->text = std::to_string(targetAmount - currentAmount);
    if (tweenHandler) tweenHandler->Execute();
}

// Either value hides the amount; of the methods here, only Fill turns it back on. The flag is
// stored even before the element wakes, because Awake reads it to decide whether the tick stays.
void GoalUiElement::SetCompletedTick(bool isCompletedNow) {
    completed = isCompletedNow;
    if (amountText) amountText->gameObject().SetActive(false);
    if (completed && tickImage) tickImage->gameObject().SetActive(true);
}

GoalUiElement& GoalUiElement::Make(Engine::World& world, Engine::GameObject& parent, Engine::Vec2 position,
                                   Engine::Vec2 size) {
    Engine::GameObject& root = UiKit::MakeCentered(world, parent, "GoalUiElement", position, size);
    // Built inactive so the links are in place when the element wakes up.
    root.SetActive(false);
    // The icon fills the upper part; the amount (or the tick) sits on its lower edge.
    const float iconSide = std::min(size.x, size.y) * 0.72f;
    // The icon is a square whose side comes from the shorter side of the element, so it fits
    // narrow and flat sizes alike. For 120 x 140 it is 86.4 wide and its top edge lies 4 units
    // below the element's top.
    Engine::GameObject& icon = UiKit::MakeImage(
        world, root, "Icon", "", {0.0f, size.y * 0.5f - iconSide * 0.5f - 4.0f}, {iconSide, iconSide});
    Engine::GameObject& amount = UiKit::MakeLabel(world, root, "Amount", "0", {0.0f, -size.y * 0.5f + 22.0f},
                                                  {size.x, 44.0f}, 40.0f, UiKit::CREAM, true);
    // Sized from the shorter side too, 50.4 for 120 x 140, and set right of the middle with its
    // lower edge 2 units above the element's bottom.
    const float tickSide = std::min(size.x, size.y) * 0.42f;
    Engine::GameObject& tick =
        UiKit::MakeImage(world, root, "Tick", "goal_tick",
                         {size.x * 0.22f, -size.y * 0.5f + tickSide * 0.5f + 2.0f}, {tickSide, tickSide});

    // The pop sits on the icon alone, so the amount and the tick keep their size while it plays.
    auto& pop = icon.AddComponent<Presentation::TweenScaler>();
    pop.Apply({Presentation::TweenHandleType::SCALER,
               0.0f,
               0.12f,
               Engine::Ease::OutQuad,
               Presentation::TweenLoopType::Pinpong,
               1,
               {1.0f, 1.0f},
               {1.25f, 1.25f}});

    GoalUiElement& element = root.AddComponent<GoalUiElement>();
    element.image = icon.GetComponent<Engine::Image>();
    element.amountText = amount.GetComponent<Engine::Text>();
    element.tickImage = tick.GetComponent<Engine::Image>();
    element.tweenHandler = &pop;
    // Only now may the element wake: Awake hides the tick through tickImage, and with that link
    // still null the tick would stay visible on an unfinished goal.
    root.SetActive(true);
    return element;
}

}  // namespace Veldane::Game::UI
