#include <gtest/gtest.h>

#include "engine/World.h"
#include "game/common/BoardFixture.h"
#include "game/common/TurnTestSupport.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/Tile.h"

namespace {

using namespace Veldane::Game::Common;
using BoardFixture::LevelText;
using TurnTest::RecordingHost;
using TurnTest::RecordingTrace;

// Refills bring colours the fixtures do not use, so the player's pass is the one under test.
const std::vector<std::string> kRefill = {"Cyan", "Purple", "Yellow", "Green"};

struct ShapeCase {
    const char* rows;
    int x1, y1, x2, y2;   // press, drag onto
    const char* match;    // the first match of the player's pass
    const char* created;  // the special it leaves, or "" for none
};

TEST(MatchResolution, EachShapeLeavesItsSpecialWhereTheSwapLanded) {
    const ShapeCase cases[] = {
        // A row of four clears a column: the dragged piece's landing cell takes it.
        {"RRBR / BGRG / GGBG", 2, 1, 2, 0, "match Horizontal 0,0 1,0 2,0 3,0", "created Vertical 2,0 Red"},
        // Only the other swapped piece belongs to the four: it takes the special.
        {"RRBR / BGRG / GGBG", 2, 0, 2, 1, "match Horizontal 0,0 1,0 2,0 3,0", "created Vertical 2,0 Red"},
        // A column of four clears a row.
        {"RB / RB / GR / RB", 1, 2, 0, 2, "match Vertical 0,0 0,1 0,2 0,3", "created Horizontal 0,2 Red"},
        {"RRBRR / BGRGB", 2, 1, 2, 0, "match Colorbomb 2,0 0,0 1,0 3,0 4,0", "created ColorBomb 2,0 None"},
        {"BRG / GRB / RYR / BRG", 1, 3, 1, 2, "match TShaped 1,2 0,2 2,2 1,1 1,0", "created Crash 1,2 Red"},
        {"RBG / RGB / YRR / RBG", 0, 3, 0, 2, "match LShaped 0,2 1,2 2,2 0,1 0,0", "created Crash 0,2 Red"},
        {"RR / RB / GR", 1, 2, 1, 1, "match Square 0,0 1,0 0,1 1,1", "created FishBomb 1,1 Red"},
        {"RBR / BRB", 1, 1, 1, 0, "match Horizontal 0,0 1,0 2,0", ""},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.rows);
        auto runner = BoardFixture::Load(LevelText(c.rows, kRefill), 5);
        GameBoard& b = runner->board();
        RecordingTrace trace(b.Width());
        b.trace = &trace;
        ASSERT_TRUE(runner->RunUntilSettled());
        ASSERT_TRUE(runner->PlaySwap(c.x1, c.y1, c.x2, c.y2));
        EXPECT_EQ(trace.First("swap"), "swap " + std::to_string(c.x1) + "," + std::to_string(c.y1) + ">" +
                                           std::to_string(c.x2) + "," + std::to_string(c.y2) + " kept");
        EXPECT_EQ(trace.First("match"), c.match);
        // The player's pass comes before any cascade.
        const int firstCascade = [&] {
            for (size_t i = 0; i < trace.lines.size(); ++i)
                if (trace.lines[i].rfind("cascade", 0) == 0) return static_cast<int>(i);
            return static_cast<int>(trace.lines.size());
        }();
        std::string created;
        for (int i = 0; i < firstCascade; ++i)
            if (trace.lines[static_cast<size_t>(i)].rfind("created", 0) == 0)
                created = trace.lines[static_cast<size_t>(i)];
        EXPECT_EQ(created, c.created) << trace.All();
        EXPECT_EQ(trace.Count("move"), 1);
    }
}

TEST(MatchResolution, ACascadePassPutsTheSpecialOnACellOfItsMatch) {
    // The same four arising on its own: a cascade pass picks any of its cells.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        auto runner = BoardFixture::Load(LevelText("RRRR / BGBG / GBGB", kRefill), seed);
        GameBoard& b = runner->board();
        RecordingTrace trace(b.Width());
        b.trace = &trace;
        ASSERT_TRUE(b.HandleMatches(false));
        const std::string queued = trace.First("queued");
        ASSERT_EQ(queued.substr(0, 16), "queued Vertical ") << queued;
        const int x = queued[16] - '0';
        EXPECT_TRUE(x >= 0 && x <= 3 && queued.substr(17, 6) == ",0 Red") << queued;
        EXPECT_EQ(b.consecutiveCascades, 1);
    }
}

TEST(MatchResolution, JewelPointsRiseWithTheCascadeAndComplimentsComeOnTheThirdSixthAndNinthPass) {
    struct Case {
        bool player;
        int cascadesBefore;
        int score;
    };
    const Case cases[] = {
        {true, 7, 30},    // the player's pass counts from zero again
        {false, 0, 60},   // first cascade: twice the points
        {false, 4, 180},  // fifth: six times
    };
    for (const Case& c : cases) {
        auto runner = BoardFixture::Load(LevelText("RRRB / BGBG / GBGB", kRefill), 1);
        GameBoard& b = runner->board();
        b.consecutiveCascades = c.cascadesBefore;
        ASSERT_TRUE(b.HandleMatches(c.player));
        EXPECT_EQ(b.gameState.score, c.score) << c.player << " " << c.cascadesBefore;
    }
    // Passes counted directly: compliments on the 3rd, 6th and 9th pass only.
    RecordingHost counted;
    std::vector<int> shownAt;
    for (int pass = 1; pass <= 10; ++pass) {
        auto r = BoardFixture::Load(LevelText("RRRB / BGBG / GBGB", kRefill), 1);
        r->board().turnHost = &counted;
        r->board().consecutiveCascades = pass - 1;
        const size_t before = counted.compliments.size();
        ASSERT_TRUE(r->board().HandleMatches(false));
        if (counted.compliments.size() > before) shownAt.push_back(pass);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(counted.compliments, (std::vector<ComplimentType>{ComplimentType::Good, ComplimentType::Super,
                                                                ComplimentType::Yummy}));
}

TEST(MatchResolution, TheCreationCellShowsItsPointsTogetherWithTheNewSpecial) {
    auto runner = BoardFixture::Load(LevelText("RRBR / BGRG / GGBG", kRefill), 5);
    GameBoard& b = runner->board();
    ASSERT_TRUE(runner->RunUntilSettled());
    runner->world().input().Queue({Veldane::Engine::InputEventType::PointerDown, runner->CellOnScreen(2, 1)});
    runner->Step();
    runner->world().input().Queue({Veldane::Engine::InputEventType::PointerMove, runner->CellOnScreen(2, 0)});
    runner->Step();
    // Step to the end of the swap: three of the four jewels are shown and booked at once; the
    // creation cell's 10 points wait for the line jewel's 60.
    for (int i = 0; i < 30 && b.gameState.score == 0; ++i) runner->Step();
    EXPECT_EQ(b.gameState.score, 30);
    EXPECT_EQ(b.tileScores[2], 10);
    EXPECT_TRUE(b.isKeepShowScores[2]);
    for (int i = 0; i < 5 && b.gameState.score == 30; ++i) runner->Step();
    EXPECT_EQ(b.gameState.score, 30 + 10 + 60);
    EXPECT_EQ(b.tileScores[2], 0);
}

}  // namespace
