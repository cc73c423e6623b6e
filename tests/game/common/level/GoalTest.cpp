/*
 * Checks the level tally and the goals judged against it. The first test covers the tally alone:
 * Reset, one count per enumeration member, and a value outside the enumeration. The second builds
 * one goal per kind from a table and feeds it through paired counts, a pre count that rises when
 * an object is taken and a final count that rises when its icon lands. IsPreComplete is judged on
 * the first and IsComplete on the second, so the order of takes and landings matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/common/level/GameState.h"
#include "game/common/level/Goal.h"

using namespace Veldane::Game::Common;

TEST(GameState, ResetClearsEveryCountAndCountsStayPerMember) {
    GameState state;
    state.score = 90;
    state.goldBarMissionCount = 2;
    state.AddPreCollectable(CollectableType::Anchor1);
    // The score and two counts are filled before Reset and the block adds come after it, so the
    // zeros below prove the clearing and the 2 proves that counting still works afterwards.
    state.Reset();
    state.AddSpecialBlock(SpecialBlockType::SeaShellOn);
    state.AddSpecialBlock(SpecialBlockType::SeaShellOn);
    EXPECT_EQ(state.collectedSpecialBlocks[SpecialBlockType::SeaShellOn], 2);
    EXPECT_EQ(state.collectedSpecialBlocks[SpecialBlockType::SeaShellOff], 0);
    EXPECT_EQ(state.preCollectedCollectables[CollectableType::Anchor1], 0);
    EXPECT_EQ(state.score, 0);
    EXPECT_EQ(state.goldBarMissionCount, 0);
    // A value outside the enumeration must not write beyond the counts.
    state.AddElement(static_cast<ElementType>(99));
    // The stray value must not be folded into None either, so that count stays 0.
    EXPECT_EQ(state.collectedElements[ElementType::None], 0);
}

TEST(Goal, JudgementsPerKindOnPreAndFinalCounts) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Goal>()> make;  // a goal of amount 3 (score 300)
        std::function<void(GameState&)> take;          // one object taken, its icon flying
        std::function<void(GameState&)> land;          // that icon lands
        // One object of a neighbouring type taken and landed (null where the goal has no types).
        std::function<void(GameState&)> other;
    };
    // decltype of the by-value parameter is the concrete goal class, so the heap copy keeps its
    // overrides and its type field; a copy made as a plain Goal would lose them.
    auto goal = [](auto g) { return std::unique_ptr<Goal>(new decltype(g)(g)); };
    const Case cases[] = {
        {"candy", [&] { CollectCandyGoal g; g.jewelType = TileColor::Red; g.amount = 3; return goal(g); },
         [](GameState& s) { s.AddPreCandy(TileColor::Red); }, [](GameState& s) { s.AddCandy(TileColor::Red); },
         [](GameState& s) { s.AddPreCandy(TileColor::Blue); s.AddCandy(TileColor::Blue); }},
        {"element", [&] { CollectElementGoal g; g.elementType = ElementType::Syrup2; g.amount = 3; return goal(g); },
         [](GameState& s) { s.AddPreElement(ElementType::Syrup2); },
         [](GameState& s) { s.AddElement(ElementType::Syrup2); },
         [](GameState& s) { s.AddPreElement(ElementType::Syrup1); s.AddElement(ElementType::Syrup1); }},
        {"forward", [&] { CollectForwardElementGoal g; g.fwdElementType = ForwardElementType::Chain1; g.amount = 3; return goal(g); },
         [](GameState& s) { s.AddPreForwardElement(ForwardElementType::Chain1); },
         [](GameState& s) { s.AddForwardElement(ForwardElementType::Chain1); },
         [](GameState& s) { s.AddPreForwardElement(ForwardElementType::Chain2); s.AddForwardElement(ForwardElementType::Chain2); }},
        {"block", [&] { CollectSpecialBlockGoal g; g.specialBlockType = SpecialBlockType::Orange; g.amount = 3; return goal(g); },
         [](GameState& s) { s.AddPreSpecialBlock(SpecialBlockType::Orange); },
         [](GameState& s) { s.AddSpecialBlock(SpecialBlockType::Orange); },
         [](GameState& s) { s.AddPreSpecialBlock(SpecialBlockType::Barrel1); s.AddSpecialBlock(SpecialBlockType::Barrel1); }},
        {"gold bar", [&] { CollectGoldBarGoal g; g.amount = 3; return goal(g); },
         [](GameState& s) { ++s.preGoldBarMissionCount; }, [](GameState& s) { ++s.goldBarMissionCount; }, nullptr},
        {"collectable", [&] { CollectCollectableGoal g; g.collectableType = CollectableType::Anchor2; g.amount = 3; return goal(g); },
         [](GameState& s) { s.AddPreCollectable(CollectableType::Anchor2); },
         [](GameState& s) { s.AddCollectable(CollectableType::Anchor2); },
         [](GameState& s) { s.AddPreCollectable(CollectableType::Anchor1); s.AddCollectable(CollectableType::Anchor1); }},
    };
    for (const Case& c : cases) {
        GameState state;
        std::unique_ptr<Goal> g = c.make();
        // Three takes meet the amount of 3 in the pre counts while the final counts are still 0.
        for (int i = 0; i < 3; ++i) c.take(state);
        EXPECT_TRUE(g->IsPreComplete(state)) << c.name;
        EXPECT_FALSE(g->IsComplete(state)) << c.name;  // icons still flying
        c.land(state);
        c.land(state);
        // Two of three have landed: Collected reads the final count, 2, not the pre count of 3.
        EXPECT_EQ(g->Collected(state), 2) << c.name;
        EXPECT_FALSE(g->IsComplete(state)) << c.name;
        c.land(state);
        EXPECT_TRUE(g->IsComplete(state)) << c.name;
        EXPECT_EQ(g->Target(), 3) << c.name;
        // However many objects of another type are taken and landed, they never count for it;
        // one short of the amount of its own type still leaves it open.
        if (c.other) {
            GameState other;
            // Ten is well above the amount of 3, so a goal that ignored its type would already be
            // complete; the two objects of its own type then bring Collected to 2.
            for (int i = 0; i < 10; ++i) c.other(other);
            for (int i = 0; i < 2; ++i) {
                c.take(other);
                c.land(other);
            }
            EXPECT_FALSE(g->IsPreComplete(other)) << c.name;
            EXPECT_FALSE(g->IsComplete(other)) << c.name;
            EXPECT_EQ(g->Collected(other), 2) << c.name;
        }
    }
    ReachScoreGoal score;
    score.score = 300;
    GameState state;
    // One point short stays open and exactly 300 closes it, so the comparison includes the target.
    // No pre count is set here, yet IsPreComplete holds too, since the score alone decides it.
    state.score = 299;
    EXPECT_FALSE(score.IsComplete(state));
    state.score = 300;
    EXPECT_TRUE(score.IsComplete(state));
    EXPECT_TRUE(score.IsPreComplete(state));
    EXPECT_EQ(score.Text(), "Reach 300 points");
    CollectForwardElementGoal ice;
    ice.fwdElementType = ForwardElementType::Ice1;
    ice.amount = 20;
    EXPECT_EQ(ice.Text(), "Collect 20 Ice1");
}
