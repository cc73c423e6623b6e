#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/common/BoardFixture.h"
#include "game/common/board/GameBoard.h"
#include "sim/LookaheadJudge.h"
#include "sim/SimTestSupport.h"

namespace {

using Veldane::Testing::Sim;
using Veldane::Testing::SimResult;

using Veldane::Game::Common::LookaheadJudge;

// A deck with three swaps only: (2,4)-(2,5) lines up three reds along the bottom row, over the
// two left cells; (4,0)-(4,1) lines up four yellows along the top row and earns a line jewel, the
// bigger score and the careless player's choice; (4,0)-(5,0) three yellows up there.
BoardFixture::LevelText Deck() {
    return BoardFixture::LevelText("GRYYBY / YBGRYG / RRBGRB / BGYBGY / BBRYRG / RRGBBR");
}

nlohmann::json Goal(const char* kind, const char* field, const char* value, int amount) {
    nlohmann::json g = {{"$type", std::string("Veldane.Game.Common.") + kind}, {"amount", amount}};
    if (field) g[field] = value;
    return g;
}

nlohmann::json Block(const char* type) {
    return {{"$type", "Veldane.Game.Common.SpecialBlockTile"}, {"type", type}};
}

// A 2x2 gold bar in the bottom-left corner, under single dust.
BoardFixture::LevelText BarDeck() {
    BoardFixture::LevelText level = Deck();
    for (int y = 4; y < 6; ++y)
        for (int x = 0; x < 2; ++x) level.Cell(x, y)["elementType"] = "Dust1";
    level.Cell(0, 4)["goldBarType"] = "Goldbar2x2";
    level.AddGoal(Goal("CollectGoldBarGoal", nullptr, nullptr, 1));
    return level;
}

struct HalfDone {
    const char* what;
    std::function<void(BoardFixture::LevelText&)> build;
    double credit;  // the least progress the bottom swap earns
};

// Work half done shows as progress: the bottom swap takes no goal object whole, yet the judge
// sees it bring the goal nearer, by at least the credit the case names, and by less than a whole.
TEST(LookaheadJudge, CreditsWorkHalfDone) {
    const std::vector<HalfDone> cases = {
        {"a gold bar half uncovered", [](BoardFixture::LevelText& l) { l = BarDeck(); },
         LookaheadJudge::BAR_UNCOVERED * 2 / 4},
        {"double dust worn to single",
         [](BoardFixture::LevelText& l) {
             l.Cell(0, 5)["elementType"] = "Dust2";
             l.Cell(1, 5)["elementType"] = "Dust2";
             l.AddGoal(Goal("CollectElementGoal", "elementType", "Dust1", 2));
         },
         2 * LookaheadJudge::DUST_WORN / 2},
        {"an orange's double ice down to single",
         [](BoardFixture::LevelText& l) {
             l.Cell(3, 5) = Block("Orange");
             l.Cell(3, 5)["fwdElementType"] = "Ice2";
             l.AddGoal(Goal("CollectSpecialBlockGoal", "specialBlockType", "Orange", 1));
         },
         LookaheadJudge::ORANGE_THAWING},
        {"a crystal lit",
         [](BoardFixture::LevelText& l) {
             l.Cell(1, 4) = Block("CrystalOff");
             l.AddGoal(Goal("CollectSpecialBlockGoal", "specialBlockType", "CrystalOn", 1));
         },
         LookaheadJudge::CRYSTAL_LIT},
        {"an anchor a row lower",
         [](BoardFixture::LevelText& l) {
             l.Cell(1, 0) = {{"$type", "Veldane.Game.Common.CollectableTile"}, {"type", "Anchor1"}};
             l.AddGoal(Goal("CollectCollectableGoal", "collectableType", "Anchor1", 1));
         },
         LookaheadJudge::ANCHOR_AT_EXIT / 5},
    };
    for (const HalfDone& c : cases) {
        SCOPED_TRACE(c.what);
        BoardFixture::LevelText level = Deck();
        c.build(level);
        auto runner = BoardFixture::Load(level);
        ASSERT_TRUE(runner->RunUntilSettled());
        const LookaheadJudge judge(runner->board());
        const double before = judge.Judge(runner->board(), "playing").progress;
        ASSERT_TRUE(runner->PlaySwap(2, 4, 2, 5));
        const double after = judge.Judge(runner->board(), "playing").progress;
        EXPECT_GE(after - before, c.credit - 1e-9) << "before " << before << ", after " << after;
        EXPECT_LT(after, 1.0);
    }
}

// A goal object taken outweighs any amount of half-done work, and a bar's credit never counts
// past what the goal still needs: two bars each three quarters uncovered make less than one bar.
TEST(LookaheadJudge, HalfDoneWorkNeverOutweighsAnObjectTaken) {
    BoardFixture::LevelText level = Deck();
    for (int x = 0; x < 6; ++x) {
        level.Cell(x, 5)["elementType"] = "Dust1";
        level.Cell(x, 4)["elementType"] = "Dust1";
    }
    level.Cell(0, 4)["goldBarType"] = "Goldbar2x2";
    level.Cell(2, 4)["goldBarType"] = "Goldbar2x2";
    level.AddGoal(Goal("CollectGoldBarGoal", nullptr, nullptr, 1));
    auto runner = BoardFixture::Load(level);
    ASSERT_TRUE(runner->RunUntilSettled());
    const LookaheadJudge judge(runner->board());
    // Each bar's dust gone but for one cell: most of two bars' worth of work, none of it a bar.
    auto& tiles = runner->board().level.tiles;
    for (int x = 0; x < 4; ++x) tiles[static_cast<size_t>(x + 5 * 6)]->elementType = Veldane::Game::Common::ElementType::None;
    tiles[static_cast<size_t>(1 + 4 * 6)]->elementType = Veldane::Game::Common::ElementType::None;
    tiles[static_cast<size_t>(3 + 4 * 6)]->elementType = Veldane::Game::Common::ElementType::None;
    const double halfDone = judge.Judge(runner->board(), "playing").progress;
    EXPECT_NEAR(halfDone, LookaheadJudge::BAR_UNCOVERED * 3 / 4, 1e-9);  // the better bar alone
    runner->board().gameState.preGoldBarMissionCount = 1;
    EXPECT_NEAR(judge.Judge(runner->board(), "playing").progress, 1.0, 1e-9);
}

// A line jewel made and kept is worth more than a plain match beside it, though neither serves
// the goal yet: the player will fire it where a match cannot reach.
TEST(LookaheadJudge, ASpecialJewelHeldCounts) {
    BoardFixture::LevelText level = Deck();
    level.AddGoal(Goal("CollectCandyGoal", "jewelType", "Purple", 10));  // no purple on this deck
    auto progressAfter = [&](int x1, int y1, int x2, int y2) {
        auto runner = BoardFixture::Load(level);
        EXPECT_TRUE(runner->RunUntilSettled());
        const LookaheadJudge judge(runner->board());
        EXPECT_TRUE(runner->PlaySwap(x1, y1, x2, y2));
        return judge.Judge(runner->board(), "playing").progress;
    };
    const double fourInARow = progressAfter(4, 0, 4, 1), threeInARow = progressAfter(4, 0, 5, 0);
    EXPECT_NEAR(fourInARow - threeInARow, LookaheadJudge::SPECIAL_HELD, 1e-9);
}

// The first swap of a play, as its trace records it: "x1,y1-x2,y2".
std::string FirstSwap(const std::string& traceFile) {
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const auto event = nlohmann::json::parse(line);
        if (event.value("event", "") != "swap") continue;
        const auto& from = event["from"];
        const auto& to = event["to"];
        return std::to_string(from[0].get<int>()) + "," + std::to_string(from[1].get<int>()) + "-" +
               std::to_string(to[0].get<int>()) + "," + std::to_string(to[1].get<int>());
    }
    return "none";
}

// The careless player takes the line jewel at the top; the thoughtful one sees the bar half
// uncovered by the bottom swap and takes that, whatever the refills.
TEST(LookaheadJudge, TheLookaheadBotUncoversTheBarWhereGreedyTakesTheBiggerMatch) {
    const std::string level = ::testing::TempDir() + "lookahead_bar_deck.json";
    std::ofstream(level, std::ios::binary) << BarDeck().Text();
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(seed);
        auto first = [&](const char* bot) {
            const std::string trace = ::testing::TempDir() + "lookahead_bar_" + bot + "_" + seed + ".jsonl";
            const SimResult r = Sim({"--level-file", level, "--seed", seed, "--bot", bot, "--clock",
                                     "instant", "--moves", "1", "--trace", trace});
            EXPECT_EQ(r.code, 0) << r.err;
            return FirstSwap(trace);
        };
        EXPECT_EQ(first("greedy"), "4,0-4,1");
        const std::string chosen = first("lookahead");
        EXPECT_TRUE(chosen == "2,4-2,5" || chosen == "2,5-2,4") << chosen;
    }
}

}  // namespace
