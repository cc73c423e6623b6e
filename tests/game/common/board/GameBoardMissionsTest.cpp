/*
 * Checks the mission flow on a simulated board: a picked goal object raises a pre count and
 * launches an icon, and the icon's landing raises the collected count, refreshes the goal panel
 * and runs the goal check. The fixture owns the board and plugs in a stub panel and a stub scene
 * that record what the landings trigger. Load has to come before the picks, because it builds the
 * level and links the stubs. Picks happen at once, while test.Run moves time forward, so checks
 * made before a Run see launched icons and checks made after it see landed ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "game/common/TestBoard.h"
#include "game/common/board/GameSceneLink.h"
#include "game/common/board/GameUiView.h"
#include "game/common/match/MissionPick.h"
#include "game/common/match/MissionPickPool.h"
#include "game/common/tiles/Tile.h"

using namespace Veldane;
using namespace Veldane::Game::Common;
using Testing::GoalJson;
using Testing::LevelJson;

namespace {

// Stub panel position of goal 0. Goal i sits i units to the right, so goal 1 is at (-1, 9), and an
// icon sent to the wrong goal ends at a visibly different point.
constexpr Engine::Vec2 kPanel{-2.0f, 9.0f};

// Ignores what the board displays except for goal refreshes, which it counts, and answers with a
// fixed position for each goal index.
struct PanelUi final : GameUiView {
    int goalUpdates = 0;
    void SetLimit(int) override {}
    void SetScore(int) override {}
    void SetLevel(int) override {}
    void SetGoals(const std::vector<std::unique_ptr<Game::Common::Goal>>&, bool) override {}
    void InitializeProgressBar(int, int, int, int) override {}
    void UpdateGoals(const GameState&) override { ++goalUpdates; }
    std::optional<Engine::Vec2> GetGoalPosition(int index) const override {
        return kPanel + Engine::Vec2{static_cast<float>(index), 0.0f};
    }
};

// Records, for each goal check, how many icons were still flying and the goal's final count.
struct CheckingScene final : GameSceneLink {
    // Not owned. Load sets it, and it must be set before the first goal check, which dereferences
    // it.
    GameBoard* board = nullptr;
    // Grows in step with collectedAtCheck: entry i of both lists belongs to the same goal check.
    std::vector<int> flyingAtCheck;
    std::vector<int> collectedAtCheck;
    void SetBoosterBarData(const Level&) override {}
    void SetAdsBoosterType() override {}
    void CheckEndGameMission() override {
        // Sampled inside the call, so the lists show whether the landing icon was already taken
        // off the count and added to the goal when the check ran. Reading the board after the run
        // would hide that order.
        flyingAtCheck.push_back(board->activeMissionPickCount);
        collectedAtCheck.push_back(board->level.goals.front()->Collected(board->gameState));
    }
};

// Each instance builds its own board and stubs, so counts from one table case cannot leak into the
// next.
struct Missions : ::testing::Test {
    // The base class leaves TestBody pure virtual, so a Missions created by hand needs this empty
    // body; the classes made by TEST_F override it.
    void TestBody() override {}  // also used as a plain fixture inside table tests
    // Must stay declared before the reference below, which is bound to the object this pointer
    // owns.
    std::unique_ptr<Testing::TestBoard> testBoard = std::make_unique<Testing::TestBoard>();
    Testing::TestBoard& test = *testBoard;
    PanelUi ui;
    CheckingScene scene;

    // Builds a 5 x 5 level from the goals and optional cell overrides, then links the stubs. An
    // empty string from test.Load means success; on an error the assertion leaves Load before
    // anything is linked.
    void Load(const std::string& goals, const std::map<int, std::string>& cells = {}) {
        ASSERT_EQ(test.Load(LevelJson(5, 5, goals, 20, "", cells)), "");
        board().gameUi = &ui;
        board().gameScene = &scene;
        scene.board = &board();
    }
    GameBoard& board() { return test.board(); }
    const Game::Common::Goal& goal(size_t i = 0) { return *board().level.goals[i]; }
    // Walks the children of each pick pool and keeps the picks in flight, so idle icons waiting
    // for reuse are left out. The result follows pool and child order, not launch order, which is
    // why tests that compare flight times sort them first.
    std::vector<MissionPick*> FlyingIcons() {
        std::vector<MissionPick*> out;
        for (Core::ObjectPool* pool : board().missionPickPool->missionPickPools)
            for (Engine::Transform* child : pool->gameObject().transform().children())
                if (auto* pick = child->gameObject().GetComponent<MissionPick>(); pick && pick->isFlying())
                    out.push_back(pick);
        return out;
    }
};

// One row per kind of goal object: the goal to load, the call that picks one object at a cell, and
// how to read that kind's pre count.
struct KindCase {
    const char* name;
    std::string goal;
    std::function<void(GameBoard&, int cell)> pick;
    std::function<int(const GameState&)> pre;
    bool scores;  // jewels scored when they exploded; every other goal object scores when taken
};

using MissionKinds = Missions;

// Picks three objects against a goal of two. The first two launch icons and fill the pre count;
// the third finds the goal already spoken for, so it launches nothing and earns the lesser
// etcScore, or no score at all for a jewel.
TEST(MissionKinds, EveryKindCountsTwiceAndStopsFlyingOnceItsGoalIsTaken) {
    const KindCase cases[] = {
        {"element", GoalJson("CollectElementGoal", R"("elementType": "Dust1", "amount": 2)"),
         [](GameBoard& b, int c) { b.PickElementMission(ElementType::Dust1, c); },
         [](const GameState& s) { return s.preCollectedElements[ElementType::Dust1]; }, true},
        {"forward", GoalJson("CollectForwardElementGoal", R"("fwdElementType": "Ice1", "amount": 2)"),
         [](GameBoard& b, int c) { b.PickForwardElementMission(ForwardElementType::Ice1, c); },
         [](const GameState& s) { return s.preCollectedFwdElements[ForwardElementType::Ice1]; }, true},
        {"block", GoalJson("CollectSpecialBlockGoal", R"("specialBlockType": "SeaShellOn", "amount": 2)"),
         [](GameBoard& b, int c) { b.PickSpecialBlockMission(SpecialBlockType::SeaShellOn, c); },
         [](const GameState& s) { return s.preCollectedSpecialBlocks[SpecialBlockType::SeaShellOn]; }, true},
        {"collectable", GoalJson("CollectCollectableGoal", R"("collectableType": "Anchor1", "amount": 2)"),
         [](GameBoard& b, int c) { b.PickCollectableMission(CollectableType::Anchor1, c); },
         [](const GameState& s) { return s.preCollectedCollectables[CollectableType::Anchor1]; }, true},
        {"gold bar", GoalJson("CollectGoldBarGoal", R"("amount": 2)"),
         [](GameBoard& b, int c) { b.PickMissionGoldBar(c); },
         [](const GameState& s) { return s.preGoldBarMissionCount; }, true},
        {"jewel", GoalJson("CollectCandyGoal", R"("jewelType": "Red", "amount": 2)"),
         [](GameBoard& b, int c) { b.PickCandyMission(TileColor::Red, c); },
         [](const GameState& s) { return s.preCollectedCandies[TileColor::Red]; }, false},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row starts the counts, cell scores and recorded checks from zero.
        Missions m;
        m.Load(c.goal);
        GameBoard& b = m.board();
        auto board = [&]() -> GameBoard& { return b; };
        auto goal = [&]() -> const Game::Common::Goal& { return *b.level.goals.front(); };
        Testing::TestBoard& test = m.test;
        PanelUi& ui = m.ui;
        CheckingScene& scene = m.scene;
        for (int cell = 0; cell < 3; ++cell) c.pick(board(), cell);

        EXPECT_EQ(c.pre(board().gameState), 2);  // never past the goal's amount
        EXPECT_EQ(board().activeMissionPickCount, 2);
        EXPECT_EQ(m.FlyingIcons().size(), 2u);
        // Between launch and landing the goal is pre-complete but not complete: the pre count is 2
        // while the collected count is still 0.
        EXPECT_TRUE(goal().IsPreComplete(board().gameState));
        EXPECT_FALSE(goal().IsComplete(board().gameState));
        EXPECT_EQ(goal().Collected(board().gameState), 0);
        const ScoreConstants& score = board().scoreConst;
        // Scores are kept per cell, so cell 0 shows what a pick that flew earned and cell 2 what
        // the surplus pick earned.
        EXPECT_EQ(board().tileScores[0], c.scores ? score.missionGetScore : 0);
        EXPECT_EQ(board().tileScores[2], c.scores ? score.etcScore : 0);  // the third flew nothing

        // Long enough for both landings: the first two icons of a burst take 1.12 s and 1.24 s.
        test.Run(3.0f);
        EXPECT_EQ(board().activeMissionPickCount, 0);
        EXPECT_TRUE(goal().IsComplete(board().gameState));
        EXPECT_EQ(goal().Collected(board().gameState), 2);
        // Each landing refreshed the panel and ran the goal check after counting.
        EXPECT_EQ(ui.goalUpdates, 2);
        // At the first landing one icon is still flying and one object is collected; at the second
        // it is none and two. A check that ran before the counting would have recorded {2, 1} and
        // {0, 1} instead.
        EXPECT_EQ(scene.flyingAtCheck, (std::vector<int>{1, 0}));
        EXPECT_EQ(scene.collectedAtCheck, (std::vector<int>{1, 2}));
    }
}

// Picks objects that the level's only goal does not ask for. The block and the element still raise
// their pre counts and score at their own cells, while the jewel changes neither.
TEST_F(Missions, AKindNoGoalAsksForRaisesItsPreCountAndOnlyScores) {
    Load(GoalJson("CollectElementGoal", R"("elementType": "Dust1", "amount": 2)"));
    board().PickSpecialBlockMission(SpecialBlockType::Orange, 4);
    board().PickElementMission(ElementType::Honey, 5);
    board().PickCandyMission(TileColor::Blue, 6);  // a colour no goal asks for is just a jewel
    EXPECT_EQ(board().gameState.preCollectedSpecialBlocks[SpecialBlockType::Orange], 1);
    EXPECT_EQ(board().gameState.preCollectedElements[ElementType::Honey], 1);
    EXPECT_EQ(board().gameState.preCollectedCandies[TileColor::Blue], 0);
    EXPECT_EQ(board().tileScores[4], board().scoreConst.etcScore);
    EXPECT_EQ(board().tileScores[5], board().scoreConst.etcScore);
    EXPECT_EQ(board().tileScores[6], 0);
    EXPECT_EQ(board().activeMissionPickCount, 0);
    test.Run(3.0f);
    // The goal check is triggered by a landing, so with no icon launched three seconds pass
    // without one.
    EXPECT_TRUE(scene.flyingAtCheck.empty());
}

// Ten picks with no time passing between them. Each icon gets a flight 0.12 s longer than the one
// before, from 1.12 s for the first to 2.20 s for the tenth, so they land in a row instead of
// together.
TEST_F(Missions, ABurstFliesInStepsAndLandsOneAfterAnother) {
    Load(GoalJson("CollectForwardElementGoal", R"("fwdElementType": "Chain1", "amount": 10)"));
    for (int cell = 0; cell < 10; ++cell) board().PickForwardElementMission(ForwardElementType::Chain1, cell);
    std::vector<float> times;
    for (MissionPick* pick : FlyingIcons()) times.push_back(pick->pickTime);
    std::sort(times.begin(), times.end());
    ASSERT_EQ(times.size(), 10u);
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], 1.0f + 0.12f * static_cast<float>(i + 1), 1e-4f) << i;

    // Landings follow the flight times: none before 1.12 s, one more every 0.12 s.
    const ForwardElementType chain = ForwardElementType::Chain1;
    // The runs add up: 1.10, 1.15, 1.27 and 2.22 s. Each stop lies between two landings, so a few
    // hundredths of frame rounding cannot change the expected count.
    test.Run(1.10f);
    EXPECT_EQ(board().gameState.collectedFwdElements[chain], 0);
    test.Run(0.05f);  // 1.15 s
    EXPECT_EQ(board().gameState.collectedFwdElements[chain], 1);
    test.Run(0.12f);  // 1.27 s
    EXPECT_EQ(board().gameState.collectedFwdElements[chain], 2);
    test.Run(0.95f);  // 2.22 s
    EXPECT_EQ(board().gameState.collectedFwdElements[chain], 10);

    // The goal has all it needs: a further chain flies nothing.
    board().PickForwardElementMission(ForwardElementType::Chain1, 12);
    // The tenth landing filled the amount of 10, and the extra pick must not put another icon in
    // the air.
    EXPECT_TRUE(FlyingIcons().empty());
}

// Two quick picks get 1.12 s and 1.24 s. After the pause the third starts again at 1.12 s; without
// the reset it would get 1.36 s.
TEST_F(Missions, TheFlightTimeStepResetsAfterAQuietSpell) {
    Load(GoalJson("CollectElementGoal", R"("elementType": "Syrup1", "amount": 5)"));
    board().PickElementMission(ElementType::Syrup1, 0);
    board().PickElementMission(ElementType::Syrup1, 1);
    test.Run(0.25f);  // longer than pickTweenGap (0.2 s)
    board().PickElementMission(ElementType::Syrup1, 2);
    std::vector<float> times;
    for (MissionPick* pick : FlyingIcons()) times.push_back(pick->pickTime);
    std::sort(times.begin(), times.end());
    // The first two icons are still in the air after 0.25 s, so their times are found together
    // with the third one's.
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 1.12f, 1e-4f);
    EXPECT_NEAR(times[1], 1.12f, 1e-4f);
    EXPECT_NEAR(times[2], 1.24f, 1e-4f);
}

// The dust goal is listed second, so the icon must head for panel index 1 and not for the first
// goal's position.
TEST_F(Missions, AnIconFadesInSwingsOutToOneSideAndLandsOnItsGoal) {
    Load(GoalJson("CollectForwardElementGoal", R"("fwdElementType": "Ice1", "amount": 1)") + "," +
         GoalJson("CollectElementGoal", R"("elementType": "Dust1", "amount": 1)"));
    const int cell = 12;  // the middle of the board
    board().PickElementMission(ElementType::Dust1, cell);
    std::vector<MissionPick*> icons = FlyingIcons();
    ASSERT_EQ(icons.size(), 1u);
    MissionPick& pick = *icons.front();
    EXPECT_EQ(pick.spriteRenderer->sprite, "Dust1");
    EXPECT_EQ(pick.transform().position(), board().GetTilePosition(cell));
    const Engine::Vec2 target = kPanel + Engine::Vec2{1.0f, 0.0f};  // the second goal's element
    EXPECT_EQ(pick.targetPosition, target);
    const float side = pick.bezierPoints[1].x;
    // The two middle curve points share one x, 4.5 cell widths from the middle. Either side is
    // allowed, so the size is checked here and the sign is compared with the icon's position
    // later.
    EXPECT_NEAR(std::fabs(side), 4.5f * board().tileW, 1e-4f);
    EXPECT_EQ(pick.bezierPoints[2].x, side);

    test.Run(0.5f);
    // Half a second at 1.5 per second gives about 0.75; the bounds leave room for frame steps.
    EXPECT_GT(pick.spriteRenderer->color.a, 0.6f);  // 1.5 alpha per second
    EXPECT_LT(pick.spriteRenderer->color.a, 0.9f);
    // Mid-flight the icon is out on its side of the board, beyond every cell.
    EXPECT_GT(std::fabs(pick.transform().position().x), board().halfWidth);
    EXPECT_EQ(pick.transform().position().x > 0.0f, side > 0.0f);
    test.Run(0.2f);
    // After 0.7 s the fade would have reached 1.05, so an exact 1 shows that alpha is capped.
    EXPECT_EQ(pick.spriteRenderer->color.a, 1.0f);

    test.Run(1.0f);
    // Landing deactivates the icon but does not destroy it, so the reference taken at launch can
    // still be read here.
    EXPECT_FALSE(pick.gameObject().activeSelf());  // back in its pool
    EXPECT_EQ(pick.transform().position(), target);
    EXPECT_EQ(board().gameState.collectedElements[ElementType::Dust1], 1);
}

// Puts a red, a blue and a random jewel on the board, then adds a red line jewel and a colour
// bomb. Of the five picks, the plain red jewel and the red line jewel count toward the red goal.
TEST_F(Missions, AJewelCountsByItsOwnColourAndOnlyWhenItIsAJewel) {
    Load(GoalJson("CollectCandyGoal", R"("jewelType": "Red", "amount": 5)"),
         {{0, R"({"$type": "Veldane.Game.Common.JewelTile", "type": "RedJewel"})"},
          {1, R"({"$type": "Veldane.Game.Common.JewelTile", "type": "BlueJewel"})"},
          {2, R"({"$type": "Veldane.Game.Common.JewelTile", "type": "RandomJewel", "jewelColor": "Red"})"}});
    GameBoard& b = board();
    // Makes sure the random jewel does show red; otherwise its pick could be refused for its
    // colour and the case would prove nothing.
    ASSERT_EQ(b.GetNewTileDirect(2)->color, TileColor::Red);
    b.PickCandyMission(*b.GetNewTileDirect(0));  // red: counts
    b.PickCandyMission(*b.GetNewTileDirect(1));  // blue: no
    b.PickCandyMission(*b.GetNewTileDirect(2));  // a random jewel showing red: no colour of its own
    Tile* line = b.CreateLineJewel(3, 0, TileColor::Red, LineDirection::Vertical);
    ASSERT_NE(line, nullptr);
    b.PickCandyMission(*line);  // a red line jewel is a red jewel
    Tile* bomb = b.CreateColorBomb(4, 0);
    ASSERT_NE(bomb, nullptr);
    b.PickCandyMission(*bomb);  // a colour bomb is no jewel
    EXPECT_EQ(b.gameState.preCollectedCandies[TileColor::Red], 2);
    EXPECT_EQ(b.activeMissionPickCount, 2);
    test.Run(3.0f);
    EXPECT_EQ(b.gameState.collectedCandies[TileColor::Red], 2);
    EXPECT_EQ(b.gameState.collectedCandies[TileColor::Blue], 0);
}

// Loads a level while two icons are in flight. They must go without landing, or the new level
// would start with gold bars collected in the old one.
TEST_F(Missions, RebuildingTheLevelDropsTheIconsInFlight) {
    const std::string goals = GoalJson("CollectGoldBarGoal", R"("amount": 3)");
    Load(goals);
    board().PickMissionGoldBar(0);
    board().PickMissionGoldBar(1);
    ASSERT_EQ(board().activeMissionPickCount, 2);
    // The same level text is used again, so anything left over can come only from the earlier
    // play.
    auto level = Engine::ReadJsonText<Level>(LevelJson(5, 5, goals), "again");
    ASSERT_TRUE(level.value);
    ASSERT_TRUE(board().LoadLevel(std::move(*level.value)));
    EXPECT_EQ(board().activeMissionPickCount, 0);
    EXPECT_TRUE(FlyingIcons().empty());
    // Runs past the moment the dropped icons would have landed; a survivor would raise the count
    // and leave an entry in the scene's list.
    test.Run(3.0f);
    EXPECT_EQ(board().gameState.goldBarMissionCount, 0);
    EXPECT_EQ(board().gameState.preGoldBarMissionCount, 0);
    EXPECT_TRUE(scene.flyingAtCheck.empty());
}

}  // namespace
