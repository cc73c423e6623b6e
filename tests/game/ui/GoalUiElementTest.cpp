/*
 * Checks how a goal element on the level screen turns a Goal and the collected counts in GameState
 * into an icon, a remaining amount and a tick. The static lookups for sprite names and final
 * counts are tested without an element; the rest builds one in a World, calls Fill with a goal and
 * then UpdateGoal with the state. Fill has to come first, because it sets the target that
 * UpdateGoal counts down from. World steps between the checks let the pop tween run to its end, so
 * that finished tweens can be counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/SpriteCatalog.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/level/GameState.h"
#include "game/common/level/Goal.h"
#include "game/ui/GoalUiElement.h"
#include "presentation/TweenHandler.h"

namespace {

using namespace Veldane;
using namespace Veldane::Game::Common;
using Game::UI::GoalUiElement;

// Builds a goal of kind G, lets the callback set its fields while the concrete type is still
// known, and hands it back as the base type. This lets goals of different kinds share one table.
template <class G>
std::unique_ptr<Goal> MakeGoal(auto set) {
    auto g = std::make_unique<G>();
    set(*g);
    return g;
}

TEST(GoalUiElement, PicksTheIconOfEachGoalKindFromTheSpriteSet) {
    struct Case {
        std::unique_ptr<Goal> goal;
        const char* sprite;
    };
    // Some icons are not named after the enumerator: Honey shows Bubble, both sea shell states
    // share Pearl, and SilverCoinBox shows the coin rather than the box. The numbered layers, such
    // as Syrup2 and Chain1, keep their number in the sprite name.
    Case cases[] = {
        {MakeGoal<CollectCandyGoal>([](auto& g) { g.jewelType = TileColor::Purple; }), "PurpleJewel"},
        {MakeGoal<CollectElementGoal>([](auto& g) { g.elementType = ElementType::Honey; }), "Bubble"},
        {MakeGoal<CollectElementGoal>([](auto& g) { g.elementType = ElementType::Syrup2; }), "Syrup2"},
        {MakeGoal<CollectElementGoal>([](auto& g) { g.elementType = ElementType::Dust1; }), "Dust1"},
        {MakeGoal<CollectForwardElementGoal>([](auto& g) { g.fwdElementType = ForwardElementType::Ice2; }),
         "Ice2"},
        {MakeGoal<CollectForwardElementGoal>([](auto& g) { g.fwdElementType = ForwardElementType::Chain1; }),
         "Chain1"},
        {MakeGoal<CollectSpecialBlockGoal>(
             [](auto& g) { g.specialBlockType = SpecialBlockType::SeaShellOn; }),
         "Pearl"},
        {MakeGoal<CollectSpecialBlockGoal>(
             [](auto& g) { g.specialBlockType = SpecialBlockType::SeaShellOff; }),
         "Pearl"},
        {MakeGoal<CollectSpecialBlockGoal>(
             [](auto& g) { g.specialBlockType = SpecialBlockType::SilverCoinBox; }),
         "SilverCoin"},
        {MakeGoal<CollectSpecialBlockGoal>(
             [](auto& g) { g.specialBlockType = SpecialBlockType::WoodenBox2; }),
         "WoodenBox2"},
        {MakeGoal<CollectSpecialBlockGoal>([](auto& g) { g.specialBlockType = SpecialBlockType::LampOff; }),
         "LampOff"},
        {MakeGoal<CollectCollectableGoal>([](auto& g) { g.collectableType = CollectableType::Anchor2; }),
         "Anchor2"},
        {MakeGoal<CollectGoldBarGoal>([](auto& g) { g.amount = 2; }), "GoldBar"},
        {MakeGoal<ReachScoreGoal>([](auto& g) { g.score = 500; }), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GoalUiElement::SpriteNameFor(*c.goal), c.sprite) << c.goal->Text();
        // Every icon a goal can show is drawn by the sprite set.
        if (*c.sprite) {
            EXPECT_TRUE(Core::SpriteCatalog::Get().Has(c.sprite)) << c.sprite;
        }
    }
}

// Gives each test a fresh element under an active panel. The world member must outlive root and
// element, which are plain pointers to objects created through it.
class GoalElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = &world.CreateObject("Panel");
        element = &GoalUiElement::Make(world, *root, {0, 0});
        // One frame passes before the test body, so these tests fill an element that has already
        // been stepped. The popup test at the end covers filling before any step.
        world.Step();
    }
    // Reads the tick object's own active flag, as AmountShown does for the text. A met goal swaps
    // the two, so exactly one of them is expected to be on.
    bool TickShown() const { return element->tickImage->gameObject().activeSelf(); }
    bool AmountShown() const { return element->amountText->gameObject().activeSelf(); }

    Engine::World world;
    Engine::GameObject* root = nullptr;
    GoalUiElement* element = nullptr;
    GameState state;
};

// Follows a target of 10 through partial progress, an overshoot and a further change after
// completion.
TEST_F(GoalElementTest, CountsDownToTheTickAndThenStops) {
    CollectForwardElementGoal goal;
    goal.fwdElementType = ForwardElementType::Chain1;
    goal.amount = 10;
    state.Reset();
    element->Fill(goal);
    EXPECT_EQ(element->image->sprite, "Chain1");
    EXPECT_EQ(element->amountText->text, "10");
    EXPECT_FALSE(TickShown());
    EXPECT_TRUE(AmountShown());

    struct Step {
        int finalCount;
        const char* shown;
        bool completed;
    };
    // The text shows what is left, not what was collected: 10 - 4 gives 6 and 10 - 9 gives 1. The
    // last count overshoots the target, so no text is expected and the tick takes its place.
    const Step steps[] = {{4, "6", false}, {9, "1", false}, {12, nullptr, true}};
    int pops = 0;
    for (const Step& s : steps) {
        state.collectedFwdElements[ForwardElementType::Chain1] = s.finalCount;
        // Another type's count never moves this element.
        state.collectedFwdElements[ForwardElementType::Ice1] += 3;
        element->UpdateGoal(state);
        // Thirty steps give the pop time to finish, since completedCount only shows tweens that
        // have ended.
        for (int i = 0; i < 30; ++i) world.Step();
        // Each changed count must give exactly one pop, including the step that completes the
        // goal, so the total goes 1, 2, 3.
        EXPECT_EQ(element->tweenHandler->completedCount(), ++pops) << s.finalCount;
        EXPECT_EQ(element->isCompleted(), s.completed) << s.finalCount;
        EXPECT_EQ(TickShown(), s.completed) << s.finalCount;
        EXPECT_EQ(AmountShown(), !s.completed) << s.finalCount;
        if (s.shown) {
            EXPECT_EQ(element->amountText->text, s.shown);
        }
    }
    // The final count was 12, but the element's amount stops at the target of 10.
    EXPECT_EQ(element->currentAmount, 10);

    // Once met, the element neither changes nor pops again.
    state.collectedFwdElements[ForwardElementType::Chain1] = 20;
    element->UpdateGoal(state);
    for (int i = 0; i < 30; ++i) world.Step();
    EXPECT_EQ(element->currentAmount, 10);
    EXPECT_EQ(element->tweenHandler->completedCount(), pops);
    EXPECT_TRUE(TickShown());
}

TEST_F(GoalElementTest, AnUnchangedCountNeitherRedrawsNorPops) {
    CollectCandyGoal goal;
    goal.jewelType = TileColor::Red;
    goal.amount = 5;
    state.Reset();
    element->Fill(goal);
    // Only blue candies were collected and the goal asks for red, so the count it reads stays at
    // 0. The text must remain at the full 5 and no tween may finish.
    state.collectedCandies[TileColor::Blue] = 4;
    element->UpdateGoal(state);
    for (int i = 0; i < 30; ++i) world.Step();
    EXPECT_EQ(element->amountText->text, "5");
    EXPECT_EQ(element->tweenHandler->completedCount(), 0);
    EXPECT_EQ(element->image->sprite, "RedJewel");
}

// Every source gets a different number, so a goal that reads the wrong map or field fails with a
// value that shows where it came from.
TEST_F(GoalElementTest, EachKindReadsItsOwnFinalCount) {
    state.Reset();
    state.collectedElements[ElementType::Honey] = 1;
    state.collectedSpecialBlocks[SpecialBlockType::SeaShellOff] = 2;
    state.collectedCollectables[CollectableType::Anchor1] = 3;
    state.goldBarMissionCount = 4;
    state.preGoldBarMissionCount = 9;  // the pre count is not what the display shows
    state.collectedCandies[TileColor::Green] = 5;
    state.score = 700;
    auto honey = MakeGoal<CollectElementGoal>([](auto& g) { g.elementType = ElementType::Honey; });
    auto shells = MakeGoal<CollectSpecialBlockGoal>(
        [](auto& g) { g.specialBlockType = SpecialBlockType::SeaShellOff; });
    auto anchors =
        MakeGoal<CollectCollectableGoal>([](auto& g) { g.collectableType = CollectableType::Anchor1; });
    // No field is set here, because the gold bar count is read from the state alone.
    auto bars = MakeGoal<CollectGoldBarGoal>([](auto&) {});
    auto green = MakeGoal<CollectCandyGoal>([](auto& g) { g.jewelType = TileColor::Green; });
    auto score = MakeGoal<ReachScoreGoal>([](auto& g) { g.score = 100; });
    EXPECT_EQ(GoalUiElement::FinalCountFor(*honey, state), 1);
    EXPECT_EQ(GoalUiElement::FinalCountFor(*shells, state), 2);
    EXPECT_EQ(GoalUiElement::FinalCountFor(*anchors, state), 3);
    EXPECT_EQ(GoalUiElement::FinalCountFor(*bars, state), 4);
    EXPECT_EQ(GoalUiElement::FinalCountFor(*green, state), 5);
    // A score goal has no collected count, so the result is 0 even though the state holds a score
    // of 700.
    EXPECT_EQ(GoalUiElement::FinalCountFor(*score, state), 0);
}

TEST_F(GoalElementTest, AScoreGoalHasNoIconAndNoAmount) {
    ReachScoreGoal goal;
    goal.score = 3000;
    element->Fill(goal);
    EXPECT_EQ(element->targetAmount, 0);
    EXPECT_EQ(element->amountText->text, "0");
    EXPECT_FALSE(element->image->gameObject().activeSelf());
    state.Reset();
    // The score is well past the goal's 3000, yet UpdateGoal must not complete the element: score
    // goals are not tracked here.
    state.score = 5000;
    element->UpdateGoal(state);
    EXPECT_FALSE(element->isCompleted());
}

}  // namespace

// The end-of-level popups fill their elements while the popup is still waking up.
TEST(GoalUiElementUnderAnInactivePopup, ACompletedGoalKeepsItsTickWhenThePopupWakes) {
    Engine::World world;
    Engine::GameObject& popup = world.CreateObject("Popup");
    // The parent is switched off before the element is made, so Fill and UpdateGoal both run while
    // the element is inactive in the hierarchy.
    popup.SetActive(false);
    GoalUiElement& element = GoalUiElement::Make(world, popup, {0, 0});
    CollectForwardElementGoal goal;
    goal.fwdElementType = ForwardElementType::Ice1;
    goal.amount = 5;
    GameState state;
    state.Reset();
    // The count equals the target of 5, so the first UpdateGoal already completes the goal.
    state.collectedFwdElements[ForwardElementType::Ice1] = 5;
    element.Fill(goal);
    element.UpdateGoal(state);
    // Waking and the first step come after the goal is completed. Any start-up work done then must
    // not put the amount back or hide the tick.
    popup.SetActive(true);
    world.Step();
    EXPECT_TRUE(element.isCompleted());
    EXPECT_TRUE(element.tickImage->gameObject().activeSelf());
    EXPECT_FALSE(element.amountText->gameObject().activeSelf());
}
