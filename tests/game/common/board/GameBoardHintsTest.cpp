#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/BoardFixture.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/board/ReshuffleHost.h"
#include "game/common/tiles/Jewel.h"
#include "game/common/tiles/Tile.h"

namespace {

using namespace Veldane::Game::Common;
using BoardFixture::LevelText;

// The possible swaps as "cellA-cellB", in the board's order.
std::vector<std::string> SwapCells(const GameBoard& b) {
    std::vector<std::string> out;
    for (const GameBoard::Swap& s : b.possibleSwaps) {
        const Tile* a = s.tileA->GetComponent<Tile>();
        const Tile* c = s.tileB->GetComponent<Tile>();
        out.push_back(std::to_string(a->GetTileIndex(b.Width())) + "-" +
                      std::to_string(c->GetTileIndex(b.Width())));
    }
    return out;
}

struct HintTrace final : BoardTrace {
    const Veldane::Engine::World* world = nullptr;
    std::vector<std::vector<int>> hints;
    std::vector<double> hintTimes;
    std::vector<std::pair<int, bool>> reshuffles;
    void OnHint(const std::vector<int>& cells) override {
        hints.push_back(cells);
        hintTimes.push_back(world->time().time);
    }
    void OnReshuffle(int attempts, bool playable) override { reshuffles.emplace_back(attempts, playable); }
};

struct RecordingHost final : ReshuffleHost {
    int popups = 0;
    std::vector<std::function<void()>> waves;
    void OpenRegenLevelPopup() override { ++popups; }
    void CreateShuffleWave(std::function<void()> onCovered) override {
        waves.push_back(std::move(onCovered));
    }
};

void StepSeconds(BoardRunner& runner, double seconds) {
    const double end = runner.world().time().time + seconds;
    while (runner.world().time().time < end - 1e-9) runner.Step();
}

std::set<int> AsSet(const std::vector<int>& cells) {
    return {cells.begin(), cells.end()};
}

TEST(GameBoardHints, PossibleSwapsRespectBlocksChainsIceAndHoles) {
    struct Case {
        const char* rows;
        const char* chained;  // "x,y" of a chained cell, or null
        const char* iced;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"RRGR", nullptr, nullptr, {"2-3"}},
        {"RRUR", nullptr, nullptr, {}},       // an unbreakable block cannot be swapped
        {"RRWR", nullptr, nullptr, {}},       // nor a wooden box
        {"RRER", nullptr, nullptr, {"2-3"}},  // a barrel can, and the red it lets in matches
        {"RRGR", "3,0", nullptr, {}},         // the red that would move is chained
        {"RRGR", "2,0", nullptr, {}},         // so is the piece it would change places with
        {"RRGR", nullptr, "3,0", {}},         // ice holds as a chain does
        {"RR#GR", nullptr, nullptr, {}},      // a hole breaks the line
        {"RR.R", nullptr, nullptr, {}},       // and an empty cell has nothing to swap
        {"R / R / G / R", nullptr, nullptr, {"2-3"}},
        {"RR / BR / RB", nullptr, nullptr, {"2-3", "2-4", "4-5"}},  // 2-4 makes only a square
        {"RRGRR", "0,0", nullptr, {"2-3", "1-2"}},                  // a chained jewel still completes a line
        {"RGBY / BYRG / RGBY / BYRG", nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        LevelText text(c.rows);
        auto mark = [&text](const char* at, const char* layer) {
            if (!at) return;
            text.Cell(at[0] - '0', at[2] - '0')["fwdElementType"] = layer;
        };
        mark(c.chained, "Chain1");
        mark(c.iced, "Ice1");
        auto runner = BoardFixture::Load(text);
        std::vector<std::string> got = SwapCells(runner->board());
        std::vector<std::string> want = c.expected;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.rows;
    }
}

TEST(GameBoardHints, ASearchAgainSeesEveryChangeOfAPieceItsColourOrItsLayer) {
    // The search is skipped when no cell changed since the last one; each kind of change must
    // still bring a new answer.
    auto runner = BoardFixture::Load(LevelText("RRGR"));
    GameBoard& b = runner->board();
    b.RefreshPossibleSwaps();
    EXPECT_EQ(SwapCells(b), (std::vector<std::string>{"2-3"}));
    Tile* last = b.newTiles[3];
    last->color = TileColor::Green;
    b.RefreshPossibleSwaps();
    EXPECT_TRUE(SwapCells(b).empty()) << "recoloured";
    last->color = TileColor::Red;
    b.level.tiles[3]->fwdElementType = ForwardElementType::Chain1;
    b.RefreshPossibleSwaps();
    EXPECT_TRUE(SwapCells(b).empty()) << "chained";
    b.level.tiles[3]->fwdElementType = ForwardElementType::None;
    b.RefreshPossibleSwaps();
    EXPECT_EQ(SwapCells(b), (std::vector<std::string>{"2-3"})) << "unchained";
    b.newTiles[3] = nullptr;
    b.RefreshPossibleSwaps();
    EXPECT_TRUE(SwapCells(b).empty()) << "emptied";
    b.newTiles[3] = last;
    b.RefreshPossibleSwaps();
    EXPECT_EQ(SwapCells(b), (std::vector<std::string>{"2-3"})) << "filled again";
}

TEST(GameBoardHints, OneMoveIsHintedAtOnceAndManyMovesAfterTheIdleDelay) {
    {
        HintTrace trace;
        auto runner = BoardFixture::Load(LevelText("RRGR / GYBY"));
        trace.world = &runner->world();
        runner->board().trace = &trace;
        StepSeconds(*runner, 0.5);
        ASSERT_EQ(trace.hints.size(), 1u);
        EXPECT_NEAR(trace.hintTimes[0], 0.1, 0.02);
        // The red that moves in and the two it lines up with.
        EXPECT_EQ(AsSet(trace.hints[0]), (std::set<int>{0, 1, 3}));
        for (int cell : {0, 1, 3})
            EXPECT_EQ(runner->board().GetNewTileDirect(cell)->tweenState, Tile::eTweenState::Hint) << cell;
        EXPECT_NE(runner->board().GetNewTileDirect(2)->tweenState, Tile::eTweenState::Hint);
        runner->board().ClearSuggestedMatch();
        EXPECT_EQ(runner->board().GetNewTileDirect(0)->tweenState, Tile::eTweenState::None);
        EXPECT_TRUE(runner->board().suggestedMatch.empty());
    }
    {
        HintTrace trace;
        auto runner = BoardFixture::Load(LevelText("RBRB / BRBR / RBRB / BRBR"));
        trace.world = &runner->world();
        runner->board().trace = &trace;
        StepSeconds(*runner, 4.9);
        EXPECT_TRUE(trace.hints.empty());
        StepSeconds(*runner, 0.3);
        ASSERT_EQ(trace.hints.size(), 1u);
        EXPECT_EQ(trace.hints[0].size(), 3u);
    }
}

TEST(GameBoardHints, SquareHintsShowTheBlockAndLinesShowTheRun) {
    // 2-4 (B at (0,1) down to (0,2)) makes only the square; 2-3 and 4-5 make a column of three.
    auto runner = BoardFixture::Load(LevelText("RR / BR / RB"));
    GameBoard& b = runner->board();
    std::vector<Tile*> out;
    Tile* movedRed = b.GetNewTile(0, 2);
    Tile* blue = b.GetNewTile(0, 1);
    b.SetNewTile(movedRed, 0, 1);
    b.SetNewTile(blue, 0, 2);
    b.GetTilesToHighlight(movedRed, 0, 1, out);
    b.SetNewTile(blue, 0, 1);
    b.SetNewTile(movedRed, 0, 2);
    std::set<int> cells;
    for (Tile* t : out) cells.insert(t == movedRed ? 2 : t->GetTileIndex(2));
    EXPECT_EQ(cells, (std::set<int>{0, 1, 2, 3}));
}

TEST(GameBoardHints, OnlySpecialPairsAreHintedWhenNoPlainMoveExists) {
    struct Case {
        const char* rows;
        std::set<int> expected;
    };
    const Case cases[] = {
        {"hvG / GRY", {0, 1}},  // two line jewels side by side
        {"oGR / YRG", {0, 1}},  // a colour bomb and the jewel beside it
        {"oo / GY", {0, 1}},    // two colour bombs pair as well
    };
    for (const Case& c : cases) {
        HintTrace trace;
        auto runner = BoardFixture::Load(LevelText(c.rows));
        trace.world = &runner->world();
        runner->board().trace = &trace;
        StepSeconds(*runner, 1.0);
        EXPECT_TRUE(trace.reshuffles.empty()) << c.rows;
        ASSERT_EQ(trace.hints.size(), 1u) << c.rows;
        EXPECT_EQ(AsSet(trace.hints[0]), c.expected) << c.rows;
    }
    // A chained colour bomb cannot be swapped, so it offers no move: the board is reshuffled.
    LevelText chained("oGR / YRG");
    chained.Cell(0, 0)["fwdElementType"] = "Chain1";
    HintTrace trace;
    auto runner = BoardFixture::Load(chained);
    trace.world = &runner->world();
    runner->board().trace = &trace;
    StepSeconds(*runner, 1.0);
    EXPECT_EQ(trace.reshuffles.size(), 1u);
}

TEST(GameBoardHints, ReshuffleReplacesPlainJewelsOnlyAndLeavesAPlayableBoard) {
    // No swap makes a match. Blue line jewel at (2,0), anchor on a box at (4,0)/(4,1), an
    // unbreakable block at (0,3), a chain at (1,2), ice at (3,2), a blue random jewel at (2,4).
    LevelText text("RGhYA / BYRGW / RGBYR / UYRGB / RG*YR");
    text.Cell(1, 2)["fwdElementType"] = "Chain1";
    text.Cell(3, 2)["fwdElementType"] = "Ice1";
    text.Cell(2, 4)["jewelColor"] = "Blue";
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        HintTrace trace;
        RecordingHost host;
        auto runner = BoardFixture::Load(text, seed);
        GameBoard& b = runner->board();
        ASSERT_TRUE(b.possibleSwaps.empty());
        std::vector<Tile*> before(b.newTiles.begin(), b.newTiles.end());
        trace.world = &runner->world();
        b.trace = &trace;
        b.reshuffleHost = &host;
        b.StartGame();  // again, now that the scene's host is linked
        runner->Step();
        // The popup opens and the wave is asked for; nothing is replaced until it covers.
        EXPECT_EQ(host.popups, 1);
        ASSERT_EQ(host.waves.size(), 1u);
        EXPECT_TRUE(b.inputLocked);
        EXPECT_EQ(std::vector<Tile*>(b.newTiles.begin(), b.newTiles.end()), before);
        host.waves[0]();
        host.waves[0]();  // a second call from the wave changes nothing
        ASSERT_EQ(trace.reshuffles.size(), 1u);
        EXPECT_TRUE(trace.reshuffles[0].second);
        EXPECT_FALSE(b.inputLocked);
        EXPECT_FALSE(b.possibleSwaps.empty()) << seed;
        EXPECT_FALSE(b.HasReadyMatch()) << seed;
        for (int i = 0; i < b.CellCount(); ++i) {
            const Tile* now = b.newTiles[static_cast<size_t>(i)];
            const auto* oldJewel = dynamic_cast<const Jewel*>(before[static_cast<size_t>(i)]);
            if (oldJewel && oldJewel->IsNormalJewel()) {
                ASSERT_NE(now, nullptr);
                EXPECT_EQ(now->ClassName(), "Jewel") << i;  // the random jewel became a plain one
                EXPECT_EQ(now->Position(), b.GetTilePosition(i));
            } else {
                EXPECT_EQ(now, before[static_cast<size_t>(i)]) << "kept in place: cell " << i;
            }
        }
        EXPECT_EQ(b.level.TileAt(1, 2)->fwdElementType, ForwardElementType::Chain1);
        EXPECT_EQ(b.level.TileAt(3, 2)->fwdElementType, ForwardElementType::Ice1);
        // The hint for the new board follows.
        StepSeconds(*runner, 6.0);
        EXPECT_EQ(trace.hints.size(), 1u);
    }
}

TEST(GameBoardHints, WithoutAHostTheBoardWaitsForTheWaveItself) {
    HintTrace trace;
    auto runner = BoardFixture::Load(LevelText("RGBY / BYRG / RGBY / BYRG"), 7);
    trace.world = &runner->world();
    runner->board().trace = &trace;
    ASSERT_TRUE(runner->RunUntilSettled());
    ASSERT_EQ(trace.reshuffles.size(), 1u);
    EXPECT_TRUE(trace.reshuffles[0].second);
    EXPECT_GE(runner->world().time().time, runner->board().shuffleWaveCoverSeconds);
    EXPECT_FALSE(runner->board().possibleSwaps.empty());
}

TEST(GameBoardHints, AMoveIsPlantedOnANarrowBoardAndBlocksStay) {
    // Only one column and one row of jewels cross; no swap matches.
    auto runner = BoardFixture::Load(LevelText("UUGU / UUBU / BGRB / UUYU", {"Blue", "Green"}), 3);
    GameBoard& b = runner->board();
    ASSERT_TRUE(b.possibleSwaps.empty());
    std::vector<Tile*> before(b.newTiles.begin(), b.newTiles.end());
    ASSERT_TRUE(b.PlantPossibleMove());
    EXPECT_FALSE(b.possibleSwaps.empty());
    EXPECT_FALSE(b.HasReadyMatch());
    for (int i = 0; i < b.CellCount(); ++i) {
        const Tile* was = before[static_cast<size_t>(i)];
        if (was->ClassName() != "Jewel") {
            EXPECT_EQ(b.newTiles[static_cast<size_t>(i)], was) << i;
        }
    }
    // Where no three jewels can ever line up, nothing can be planted.
    auto dead = BoardFixture::Load(LevelText("RUG / UUU / BUY"));
    EXPECT_FALSE(dead->board().PlantPossibleMove());
}

TEST(GameBoardHints, ABoardWithNoMoveForAnyColouringEndsTheTryInsteadOfHanging) {
    HintTrace trace;
    auto runner = BoardFixture::Load(LevelText("RUG / UUU / BUY"));
    trace.world = &runner->world();
    runner->board().trace = &trace;
    ASSERT_TRUE(runner->RunUntilSettled());
    ASSERT_EQ(trace.reshuffles.size(), 1u);
    EXPECT_FALSE(trace.reshuffles[0].second);
    EXPECT_EQ(trace.reshuffles[0].first, GameBoard::MAX_REGEN_ATTEMPTS);
    EXPECT_EQ(runner->board().currentLimit, 0);
    StepSeconds(*runner, 10.0);
    EXPECT_EQ(trace.reshuffles.size(), 1u);  // no second reshuffle, no hint
    EXPECT_TRUE(trace.hints.empty());
}

}  // namespace
