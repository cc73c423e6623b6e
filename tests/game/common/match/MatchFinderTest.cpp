#include <gtest/gtest.h>

#include <random>

#include "game/common/TestGrid.h"
#include "game/common/match/MatchFinder.h"

namespace Veldane::Game::Common {
namespace {

using Testing::Describe;
using Testing::GridFromRows;

struct CollectCase {
    const char* board;
    bool isPlayerMatch;
    const char* expected;  // the ordered result list, cells in each match's own order
};

TEST(MatchFinder, CombinesShapesByPrecedence) {
    const CollectCase cases[] = {
        {"RRR..", true, "Horizontal:0,1,2"},
        {"R / R / R", true, "Vertical:0,1,2"},
        {"RRR.G / ....G / ....G", true, "Horizontal:0,1,2 | Vertical:4,9,14"},
        // Five in a line names its centre first; a run of six gives one five per centre.
        {"RRRRR", true, "Colorbomb:2,0,1,3,4"},
        {"RRRRRR", true, "Colorbomb:2,0,1,3,4 | Colorbomb:3,1,2,4,5"},
        {"R / R / R / R / R", true, "Colorbomb:2,0,1,3,4"},
        // Five beats the T through its centre and the column below it.
        {"RRRRR / ..R.. / ..R..", true, "Colorbomb:2,0,1,3,4"},
        {"RRR / .R. / .R.", true, "TShaped:1,0,2,4,7"},
        {"R.. / R.. / RRR", true, "LShaped:6,7,8,3,0"},
        // Two T shapes sharing the stem both stay; resolution drops the later one.
        {"RRR / .R. / RRR", true, "TShaped:1,0,2,4,7 | TShaped:7,6,8,4,1"},
        // A block with a column of three beside it: the T wins, the L and squares go unused.
        {"RRR / RRR / ..R", true, "TShaped:5,4,3,2,8"},
        {"RR. / RR.", true, "Square:0,1,3,4"},
        {"RRR / RR. / ...", true, "Square:0,1,3,4,2"},
        // A line of exactly three waits for a later pass when the best shape is a square.
        {"RR... / RR... / ..GGG", true, "Square:0,1,5,6"},
        // A square crossed by a line of four gives way to the line.
        {"RRRR / RR..", true, "Horizontal:0,1,2,3"},
        // A plus made by the player resolves as its row; in a cascade it is one Cross.
        {".R. / RRR / .R.", true, "Horizontal:3,4,5"},
        {".R. / RRR / .R.", false, "Cross:4,1,3,5,7"},
        // Ice: an iced jewel neither anchors nor completes a line, but borders a square.
        {"rRR", true, ""},
        {"RrR", true, ""},
        {"RRr / RR.", true, "Square:0,1,3,4,2"},
        // Pieces that are no jewel break runs.
        {"RRXRR", true, ""},
        {"RRRGRRR", true, "Horizontal:0,1,2 | Horizontal:4,5,6"},
    };
    MatchFinder finder;
    MatchList result;
    for (const auto& c : cases) {
        finder.CollectMatches(GridFromRows(c.board), c.isPlayerMatch, result);
        EXPECT_EQ(Describe(result), c.expected) << c.board << (c.isPlayerMatch ? " (player)" : " (cascade)");
    }
}

// A finder asked about one board after another: a board that found nothing is remembered, and
// must not hide what a changed board holds.
TEST(MatchFinder, AnswersEachBoardAfterAQuietOne) {
    MatchFinder finder;
    MatchList result;
    MatchGrid g = GridFromRows("RGR / GRG / RGR");
    finder.CollectMatches(g, false, result);
    EXPECT_EQ(Describe(result), "");
    finder.CollectMatches(g, false, result);
    EXPECT_EQ(Describe(result), "");
    g.SetCell(1, 0, true, TileColor::Red, false);
    finder.CollectMatches(g, false, result);
    EXPECT_EQ(Describe(result), "Horizontal:0,1,2");
    g.SetCell(1, 0, true, TileColor::Green, false);
    finder.CollectMatches(g, true, result);
    EXPECT_EQ(Describe(result), "");
    // Ice alone changes what can match.
    g.SetCell(1, 0, true, TileColor::Red, true);
    finder.CollectMatches(g, true, result);
    EXPECT_EQ(Describe(result), "");
    g.SetCell(1, 0, true, TileColor::Red, false);
    finder.CollectMatches(g, true, result);
    EXPECT_EQ(Describe(result), "Horizontal:0,1,2");
}

// The quick look for each kind of shape against the detectors themselves, on random boards of
// few colours with ice, holes, blocks and colourless jewels, of every size up to 12 x 11.
TEST(MatchGrid, SaysWhichShapesItHoldsAsTheDetectorsFindThem) {
    std::mt19937 rng(7);
    const TileColor colors[] = {TileColor::Red, TileColor::Green, TileColor::Blue, TileColor::None};
    MatchFinder f;
    int seen[3] = {};
    for (int round = 0; round < 2000; ++round) {
        const int w = 1 + static_cast<int>(rng() % 12), h = 1 + static_cast<int>(rng() % 11);
        const unsigned palette = 2 + rng() % 3;
        MatchGrid g;
        g.Resize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned roll = rng() % 16;
                if (roll == 0) continue;
                g.SetCell(x, y, roll != 1, roll == 1 ? TileColor::None : colors[rng() % palette], rng() % 10 == 0);
            }
        MatchList rows, columns, blocks;
        f.horizontalMatchDetector.DetectMatches(g, rows);
        f.verticalMatchDetector.DetectMatches(g, columns);
        f.squareMatchDetector.DetectMatches(g, blocks);
        const uint8_t present = g.ShapesPresent();
        ASSERT_EQ((present & MatchGrid::kRowRun) != 0, !rows.empty()) << "round " << round;
        ASSERT_EQ((present & MatchGrid::kColumnRun) != 0, !columns.empty()) << "round " << round;
        ASSERT_EQ((present & MatchGrid::kBlock) != 0, !blocks.empty()) << "round " << round;
        seen[0] += !rows.empty();
        seen[1] += !columns.empty();
        seen[2] += !blocks.empty();
    }
    // Both answers come up often enough for each kind.
    for (int n : seen) EXPECT_GT(n, 200);
    for (int n : seen) EXPECT_LT(n, 1800);
}

struct DetectorCase {
    const char* board;
    const char* expected;
};

TEST(MatchFinder, EachDetectorScansInItsOwnOrder) {
    MatchFinder f;
    const struct {
        const MatchDetector* detector;
        DetectorCase c;
    } cases[] = {
        // All four T orientations around one junction.
        {&f.tShapedMatchDetector,
         {"..R.. / ..R.. / RRRRR / ..R.. / ..R..",
          "TShaped:12,13,14,7,17 | TShaped:12,11,10,7,17 | "
          "TShaped:12,11,13,7,2 | TShaped:12,11,13,17,22"}},
        // All four L orientations around one corner.
        {&f.lShapedMatchDetector,
         {"..R.. / ..R.. / RRRRR / ..R.. / ..R..",
          "LShaped:12,13,14,17,22 | LShaped:12,13,14,7,2 | "
          "LShaped:12,11,10,7,2 | LShaped:12,11,10,17,22"}},
        // A 2x3 patch gives two overlapping squares, each with its same-coloured border.
        {&f.squareMatchDetector, {"RR / RR / RR", "Square:0,1,2,3,4,5 | Square:2,3,4,5,0,1"}},
        // The border of a square takes all eight neighbours of the block in their order.
        {&f.squareMatchDetector,
         {".RR. / RRRR / RRRR / .RR.",
          "Square:1,2,5,6,4,7,9,10 | Square:4,5,8,9,1,6,10,13 | "
          "Square:5,6,9,10,1,2,4,8,7,11,13,14 | Square:6,7,10,11,2,5,9,14 | "
          "Square:9,10,13,14,5,6,8,11"}},
        {&f.horizontalMatchDetector,
         {"RRRRGGG. / ..BBB..Y", "Horizontal:0,1,2,3 | Horizontal:4,5,6 | Horizontal:10,11,12"}},
        // Columns are the outer loop.
        {&f.verticalMatchDetector, {"RG / RG / RG / .G", "Vertical:0,2,4 | Vertical:1,3,5,7"}},
        {&f.crossShapeMatchDetector, {".R. / RRR / .R.", "Cross:4,1,3,5,7"}},
    };
    for (const auto& entry : cases) {
        MatchList out;
        entry.detector->DetectMatches(GridFromRows(entry.c.board), out);
        EXPECT_EQ(Describe(out), entry.c.expected) << entry.c.board;
    }
}

TEST(MatchGrid, CellQueriesAnswerAsTheHintsNeedThem) {
    const MatchGrid g = GridFromRows("RrR.NN / GG.GNN / ..X...");
    // The cell's own ice is not tested by the line queries; its neighbours' is.
    EXPECT_TRUE(g.HasHorizontalMatch(1, 0));
    EXPECT_FALSE(g.HasHorizontalMatch(0, 0));
    EXPECT_FALSE(g.HasHorizontalMatch(3, 0));  // empty cell
    EXPECT_FALSE(g.HasHorizontalMatch(2, 1));
    // A square of colourless jewels is no square.
    EXPECT_FALSE(g.HasSquareMatch(4, 0));
    EXPECT_TRUE(g.CanMatchTile(4, 0));
    EXPECT_FALSE(g.CanMatchTile(1, 0));
    EXPECT_FALSE(g.CanMatchTile(2, 2));
    EXPECT_FALSE(g.CanMatchTile(-1, 0));
    EXPECT_FALSE(g.CanColorMatchTile(6, 0, TileColor::None));

    const MatchGrid sq = GridFromRows("GG. / GG. / ..G");
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(sq.HasSquareMatch(i % 2, i / 2)) << i;
    EXPECT_FALSE(sq.HasSquareMatch(2, 2));
    EXPECT_TRUE(sq.HasMatch(1, 1));
    EXPECT_FALSE(sq.HasMatch(2, 2));
    const MatchGrid col = GridFromRows("Y / y / Y / Y");
    EXPECT_FALSE(col.HasVerticalMatch(0, 0));  // the ice in row 1 breaks the column
    EXPECT_TRUE(col.HasVerticalMatch(0, 1));   // its own ice is not tested
}

}  // namespace
}  // namespace Veldane::Game::Common
