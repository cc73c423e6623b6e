/*
 * Tests where fish bombs fly and how. The first tests ask the board directly for a target under
 * many random seeds, since the choice is random among the cells that serve the open goal. The next
 * ones run the full course of one fish, from StartCorFishProcess through waiting and launch to the
 * strike, with a trace noting cells and times. The last flies a FishMove on its own to measure the
 * duration and the width of its arc.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/common/BoardFixture.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/match/FishBombFlyPool.h"
#include "game/common/match/FishMove.h"
#include "game/common/tiles/Tile.h"

namespace {

using namespace Veldane::Game::Common;
using BoardFixture::LevelText;
using Cells = std::set<int>;
using Json = nlohmann::json;

// The braces make a JSON object because each inner pair starts with a string. An amount of 5 keeps
// the goal open, as these tests collect nothing towards it.
Json Goal(const char* kind, const char* field, const char* value) {
    return {{"$type", std::string("Veldane.Game.Common.") + kind}, {field, value}, {"amount", 5}};
}
Json Block(const char* type) {
    return {{"$type", "Veldane.Game.Common.SpecialBlockTile"}, {"type", type}};
}

// Notes launches and strikes together with the world clock, with times kept at the same index as
// their event. The world pointer must be set before the trace is attached, because the hooks read
// the clock through it.
struct FishTrace final : BoardTrace {
    const Veldane::Engine::World* world = nullptr;
    std::vector<std::pair<int, int>> launches;  // from, target
    std::vector<double> launchTimes;
    std::vector<int> strikes;
    std::vector<double> strikeTimes;
    std::vector<std::string> blasts;
    void OnFishLaunch(int, int from, int target) override {
        launches.emplace_back(from, target);
        launchTimes.push_back(world->time().time);
    }
    void OnFishStrike(int, int cell) override {
        strikes.push_back(cell);
        strikeTimes.push_back(world->time().time);
    }
    void OnExplosion(std::string_view tile, SpecialJewelKind, int, const std::vector<int>&) override {
        blasts.emplace_back(tile);
    }
};

// Where fish go for each kind of goal: every draw lands in the expected cells, and a case with
// several candidates sees more than one of them.
TEST(FishBombs, TargetsFollowTheOpenGoal) {
    struct Case {
        const char* name;
        const char* rows;  // 4 x 3; the fish's own cell, excluded, is (0,0)
        std::function<void(LevelText&)> setUp;
        Cells expected;
    };
    // Builds a set-up step that writes elements by cell index on the 4-wide board: index 10 is
    // column 2, row 2. The list is captured by value because the returned lambda outlives the
    // call.
    auto element = [](std::vector<std::pair<int, const char*>> cells) {
        return [cells](LevelText& t) {
            for (const auto& [i, e] : cells) t.Cell(i % 4, i / 4)["elementType"] = e;
        };
    };
    // The goal's level or state need not be the one on the board: a goal for one thickness accepts
    // the other, and a goal for lit lamps sends the fish to dark ones. Decoys that must not be
    // drawn are placed in many of the cases.
    const Case cases[] = {
        {"syrup of either thickness",
         "RGBY / GBYR / BYRG",
         [&](LevelText& t) {
             element({{5, "Syrup1"}, {10, "Syrup2"}})(t);
             t.AddGoal(Goal("CollectElementGoal", "elementType", "Syrup1"));
         },
         {5, 10}},
        {"dust",
         "RGBY / GBYR / BYRG",
         [&](LevelText& t) {
             element({{3, "Dust2"}, {8, "Dust1"}})(t);
             t.AddGoal(Goal("CollectElementGoal", "elementType", "Dust2"));
         },
         {3, 8}},
        {"honey: a cell not yet honey, not an unbreakable block",
         "RGBU / GBYR / BYRG",
         [&](LevelText& t) {
             // Cells 1, 2 and 4 to 9 already hold honey, 3 is the unbreakable block and 0 is the
             // fish, which leaves 10 and 11.
             element({{1, "Honey"},
                      {2, "Honey"},
                      {4, "Honey"},
                      {5, "Honey"},
                      {6, "Honey"},
                      {7, "Honey"},
                      {8, "Honey"},
                      {9, "Honey"}})(t);
             t.AddGoal(Goal("CollectElementGoal", "elementType", "Honey"));
         },
         {10, 11}},
        {"ice",
         "RGBY / GBYR / BYRG",
         [](LevelText& t) {
             t.Cell(1, 1)["fwdElementType"] = "Ice2";
             t.Cell(3, 2)["fwdElementType"] = "Ice1";
             // The chain at cell 2 lies in the same layer as the ice but must not attract a fish
             // looking for ice.
             t.Cell(2, 0)["fwdElementType"] = "Chain1";
             t.AddGoal(Goal("CollectForwardElementGoal", "fwdElementType", "Ice1"));
         },
         {5, 11}},
        {"chains",
         "RGBY / GBYR / BYRG",
         [](LevelText& t) {
             // The reverse of the case before: now the ice at cell 5 is the decoy and the chain at
             // 2 the only target.
             t.Cell(1, 1)["fwdElementType"] = "Ice2";
             t.Cell(2, 0)["fwdElementType"] = "Chain2";
             t.AddGoal(Goal("CollectForwardElementGoal", "fwdElementType", "Chain1"));
         },
         {2}},
        {"barrels",
         "RGEY / GBYE / WYRG",
         [](LevelText& t) { t.AddGoal(Goal("CollectSpecialBlockGoal", "specialBlockType", "Barrel2")); },
         {2, 7}},
        {"a barrel goal with no barrel left takes any block",
         "RGWY / GBYU / KYRG",
         [](LevelText& t) { t.AddGoal(Goal("CollectSpecialBlockGoal", "specialBlockType", "Barrel1")); },
         {2, 7, 8}},
        {"lit crystals first",
         "RGKY / GBYR / BYRG",
         [](LevelText& t) {
             // The dark crystal at cell 8 is passed over while a lit one stands at 2.
             t.Cell(0, 2) = Block("CrystalOff");
             t.AddGoal(Goal("CollectSpecialBlockGoal", "specialBlockType", "CrystalOn"));
         },
         {2}},
        {"dark crystals when none is lit",
         "RGBY / GBYR / BYRG",
         [](LevelText& t) {
             t.Cell(0, 2) = Block("CrystalOff");
             t.Cell(3, 2) = Block("CrystalOff");
             t.AddGoal(Goal("CollectSpecialBlockGoal", "specialBlockType", "CrystalOff"));
         },
         {8, 11}},
        {"dark lamps",
         "RGBY / GBYR / BYRG",
         [](LevelText& t) {
             // The lamp already lit at cell 1 needs no fish; the dark one at 10 does.
             t.Cell(1, 0) = Block("LampOn");
             t.Cell(2, 2) = Block("LampOff");
             t.AddGoal(Goal("CollectSpecialBlockGoal", "specialBlockType", "LampOn"));
         },
         {10}},
        {"open shells",
         "RGBY / GBYR / BYRG",
         [](LevelText& t) {
             // The shell at cell 1 is in its Off state and is passed over, although the goal names
             // that state. The one at 10 is On and is the target.
             t.Cell(1, 0) = Block("SeaShellOff");
             t.Cell(2, 2) = Block("SeaShellOn");
             t.AddGoal(Goal("CollectSpecialBlockGoal", "specialBlockType", "SeaShellOff"));
         },
         {10}},
        // The anchor at (1,0): the fish clears the first piece below it that is no anchor.
        {"the piece under an anchor",
         "RAGY / GABR / BYRG",
         [](LevelText& t) { t.AddGoal(Goal("CollectCollectableGoal", "collectableType", "Anchor1")); },
         {9}},
        {"random jewels",
         "R*BY / GBY* / BYRG",
         [](LevelText& t) { t.AddGoal(Goal("CollectCandyGoal", "jewelType", "Random")); },
         {1, 7}},
        {"a gold bar's covered cells",
         "RGBY / GBYR / BYRG",
         [](LevelText& t) {
             // The bar covers cells 5, 6, 9 and 10, but 6 has no dust on it, so hitting it would
             // uncover nothing and it is not expected.
             for (int i : {5, 6, 9, 10}) t.Cell(i % 4, i / 4)["goldBarType"] = "Goldbar2x2";
             for (int i : {5, 9, 10}) t.Cell(i % 4, i / 4)["elementType"] = "Dust1";
             t.AddGoal({{"$type", "Veldane.Game.Common.CollectGoldBarGoal"}, {"amount", 1}});
         },
         {5, 9, 10}},
        // No anchor on the board: the anchor goal is left aside and any piece will do.
        {"an anchor goal without anchors",
         "RGBU / GBYR / BYRG",
         [](LevelText& t) { t.AddGoal(Goal("CollectCollectableGoal", "collectableType", "Anchor2")); },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"jewels of a colour: any piece",
         "RGBY / GB#R / BYRG",
         [](LevelText& t) { t.AddGoal(Goal("CollectCandyGoal", "jewelType", "Red")); },
         {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelText text(c.rows);
        c.setUp(text);
        auto runner = BoardFixture::Load(text);
        GameBoard& b = runner->board();
        Cells seen;
        for (uint64_t seed = 1; seed <= 24; ++seed) {
            // A fixed seed for each draw makes a failure repeatable. The board is not stepped
            // between draws, so all 24 choose from the same position.
            b.random().Seed(seed);
            // The argument is the fish's own cell, which must not be chosen.
            const int target = b.FindRandomGoalTileIndex(0);
            EXPECT_TRUE(c.expected.count(target)) << "target " << target;
            seen.insert(target);
        }
        // A search that returned the first match each time would pass the membership check above
        // but not this one.
        if (c.expected.size() > 1) {
            EXPECT_GT(seen.size(), 1u);
        }
    }
}

// The syrup stays on the board at cell 10, but its goal of 1 is already covered by the
// pre-collected count. Were the goal still treated as open, each draw would return 10; more than
// three different cells show that the fish is free to go elsewhere.
TEST(FishBombs, AGoalAlreadyMetSendsTheFishAnywhere) {
    LevelText text("RGBY / GBYR / BYRG");
    text.Cell(2, 2)["elementType"] = "Syrup1";
    text.AddGoal(
        {{"$type", "Veldane.Game.Common.CollectElementGoal"}, {"elementType", "Syrup1"}, {"amount", 1}});
    auto runner = BoardFixture::Load(text);
    GameBoard& b = runner->board();
    b.gameState.preCollectedElements[ElementType::Syrup1] = 1;  // taken, its icon still flying
    Cells seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        b.random().Seed(seed);
        seen.insert(b.FindRandomGoalTileIndex(0));
    }
    EXPECT_EQ(seen.count(0), 0u);
    EXPECT_GT(seen.size(), 3u);
}

TEST(FishBombs, AFishWithNowhereToGoWaitsThenTakesAnEmptyCellOrItsOwn) {
    struct Case {
        const char* rows;
        int expected;
    };
    // An unbreakable block is never a target; a syrup goal with no syrup finds nothing.
    for (const Case& c : {Case{"RU", 0}, Case{"R.U", 1}}) {
        SCOPED_TRACE(c.rows);
        LevelText text(c.rows);
        text.AddGoal(Goal("CollectElementGoal", "elementType", "Syrup1"));
        FishTrace trace;
        auto runner = BoardFixture::Load(text);
        GameBoard& b = runner->board();
        // Set before the trace is attached, since the hooks use it at once.
        trace.world = &runner->world();
        b.trace = &trace;
        Tile* fish = b.CreateFishBomb(0, 0, TileColor::Red, true);
        const double start = runner->world().time().time;
        // The fish's position is read here, before the next call takes the piece off the board.
        b.StartCorFishProcess(fish, fish->Position(), GameBoard::FISH_SOLO, false);
        b.DestroyTileNoneFX(fish, false);
        for (int i = 0; i < 200 && trace.strikes.empty(); ++i) runner->Step();
        ASSERT_EQ(trace.launches.size(), 1u);
        EXPECT_EQ(trace.launches[0].second, c.expected);
        // Three waits of a tenth of a second before giving up on pieces.
        EXPECT_NEAR(trace.launchTimes[0] - start, 0.3 + 2.0 / 60.0, 0.02);
        ASSERT_EQ(trace.strikes.size(), 1u);
        // After the strike the board must have let go of the flight: no moving fish counted, no
        // target still reserved, and gravity asked for or already running. Anything left over
        // would keep the board waiting.
        EXPECT_EQ(b.fishMoveCount, 0);
        EXPECT_TRUE(b.fishTargetIndexList.empty());
        EXPECT_TRUE(b.waitGravity || b.gravityRoutine);
        b.trace = nullptr;
    }
}

TEST(FishBombs, ALineFishThatLandsOnAColourBombSetsItOffFirst) {
    FishTrace trace;
    auto runner = BoardFixture::Load(LevelText("R#o / G#B / B#Y"));
    GameBoard& b = runner->board();
    trace.world = &runner->world();
    b.trace = &trace;
    Tile* fish = b.CreateFishBomb(0, 0, TileColor::Red, true);
    Tile* bomb = b.GetNewTile(2, 0);
    // The only pieces outside the fish's column are the bomb and the two jewels below it; the
    // level has no goal, so any of them may be picked: seeds are tried until the bomb is.
    for (uint64_t seed = 1; seed < 50; ++seed) {
        b.random().Seed(seed);
        if (b.FindRandomGoalTileIndex(0) == 2) {
            // The trial draw has advanced the generator, so the same seed is set again for the
            // launch to draw the same target.
            b.random().Seed(seed);
            break;
        }
    }
    b.StartCorFishProcess(fish, fish->Position(), GameBoard::FISH_VERTICAL, false);
    b.DestroyTileNoneFX(fish, false);
    for (int i = 0; i < 300 && trace.strikes.empty(); ++i) runner->Step();
    ASSERT_EQ(trace.strikes.size(), 1u);
    // Fatal, because the checks below mean nothing unless the fish really hit the bomb.
    ASSERT_EQ(trace.strikes[0], 2);
    // The bomb is gone and its sequence runs beside the fish's line down the column.
    EXPECT_FALSE(bomb->IsActiveSelf());
    EXPECT_EQ(b.runningColorbombCount, 1);
    // At the moment of the strike only the fish's line has been reported, under the name "none".
    // The bomb's own blast follows when its sequence ends, which makes the second entry below.
    EXPECT_EQ(trace.blasts, std::vector<std::string>{"none"});
    ASSERT_TRUE(runner->RunUntilSettled());
    EXPECT_EQ(trace.blasts.size(), 2u);
    EXPECT_EQ(trace.blasts.back(), "ColorBomb");
    b.trace = nullptr;
}

TEST(FishBombs, TheFlightArcsToOneSideAndTakesAtLeastASecond) {
    auto runner = BoardFixture::Load(LevelText("RGBY"));
    GameBoard& b = runner->board();
    ASSERT_NE(b.fishFlyPool, nullptr);
    struct Case {
        float distance;
        float seconds;
    };
    // The time is 0.14 seconds for each unit of distance but at least one second: 3 gives 0.42 and
    // 7 gives 0.98, both raised to 1, while 12 gives 1.68.
    for (const Case& c : {Case{3.0f, 1.0f}, Case{7.0f, 1.0f}, Case{12.0f, 12.0f * 0.14f}}) {
        SCOPED_TRACE(c.distance);
        Veldane::Engine::GameObject* o = b.fishFlyPool->GetFishFlyPoos(TileColor::Red)->GetObject();
        FishMove* fish = o->GetComponent<FishMove>();
        ASSERT_NE(fish, nullptr);
        // Start and target share the same height, so any change in y during the flight is the
        // sideways swing of the arc.
        const Veldane::Engine::Vec2 from{-2.0f, 1.0f};
        const Veldane::Engine::Vec2 to{from.x + c.distance, 1.0f};
        o->transform().SetPosition(from);
        // The fish is launched here without the board's own fish process, so the test supplies the
        // target and the random source itself, before the start.
        fish->targetPosition = to;
        fish->random = &b.random();
        int arrivals = 0;
        fish->StartFish(5.0f, [&arrivals] { ++arrivals; });
        b.flyingFish.push_back(fish);              // the board flies it
        EXPECT_TRUE(fish->spriteRenderer->flipX);  // heading right
        const double start = runner->world().time().time;
        float widest = 0.0f;
        // Five seconds is well above the longest case, so a fish that never arrives ends the loop
        // and fails the count of arrivals.
        while (arrivals == 0 && runner->world().time().time - start < 5.0) {
            runner->Step();
            widest = std::max(widest, std::fabs(o->transform().position().y - from.y));
        }
        EXPECT_EQ(arrivals, 1);
        EXPECT_NEAR(runner->world().time().time - start, c.seconds, 1.5 / 60.0);
        // Both inner points stand half the distance aside: the middle of the arc is 3/8 of it out.
        EXPECT_NEAR(widest, 0.375f * c.distance, 0.05f * c.distance);
        EXPECT_EQ(o->transform().position(), to);
        // The object goes back to its pool by the step after arrival, so the position is compared
        // before this step.
        runner->Step();
        EXPECT_FALSE(o->activeSelf());  // back in its pool
    }
}

}  // namespace
