/*
 * Builds boards from short text rows and checks what loading makes of them: cell positions,
 * camera, backgrounds, borders, gold bars, layers, goals and random jewels, plus a few rules of
 * play. BoardFixture turns a LevelText into a runner that holds the board and its world, and the
 * tests then read the board's fields directly. Rows are separated by " / ", with '?' for a jewel
 * drawn at random and '#' for a hole. A cell's index is x + y * width, with row 0 at the top.
 * Tests that need many seeds reuse one runner through Rebuild, which reseeds the random source
 * before loading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/JsonReader.h"
#include "engine/World.h"
#include "game/common/BoardFixture.h"
#include "game/common/board/BoardCamera.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/Jewel.h"
#include "game/common/tiles/TilePool.h"
#include "sim/BoardDump.h"

namespace {

using namespace Veldane::Game::Common;
using BoardFixture::LevelText;
using Veldane::Engine::Vec2;

// Fills a whole board with one cell code. Rows(3, 2, 'R') gives "RRR / RRR": the separator goes
// before each row but the first.
std::string Rows(int width, int height, char code) {
    std::string rows;
    for (int y = 0; y < height; ++y) rows += (y ? " / " : "") + std::string(static_cast<size_t>(width), code);
    return rows;
}

// The colour of the jewel at (x, y), None for anything else.
TileColor ColorAt(const GameBoard& b, int x, int y) {
    // A position off the board yields a null tile, and the cast keeps null as null, so callers may
    // ask beyond the edges and get None.
    const Tile* t = b.GetNewTile(x, y);
    return dynamic_cast<const Jewel*>(t) ? t->color : TileColor::None;
}

// A line of three or a 2 x 2 square of one jewel colour anywhere on the board.
bool HasReadyMatch(const GameBoard& b) {
    // Treats each cell as the left or top end of a line, or the top-left corner of a square.
    // Looking right and down is therefore enough, and no match is missed.
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const TileColor c = ColorAt(b, x, y);
            // Without this, three holes or three boxes in a row would compare equal as None and
            // pass for a match.
            if (c == TileColor::None) continue;
            if (ColorAt(b, x + 1, y) == c && ColorAt(b, x + 2, y) == c) return true;
            if (ColorAt(b, x, y + 1) == c && ColorAt(b, x, y + 2) == c) return true;
            if (ColorAt(b, x + 1, y) == c && ColorAt(b, x, y + 1) == c && ColorAt(b, x + 1, y + 1) == c) return true;
        }
    }
    return false;
}

// The one holder of this level's pieces under a pivot.
const Veldane::Engine::GameObject& Only(const Veldane::Engine::GameObject& pivot) {
    // An EXPECT, because the fatal ASSERT form cannot be used in a function that returns a value.
    // A second child would mean that pieces of an earlier level were left under the pivot.
    EXPECT_EQ(pivot.transform().childCount(), 1);
    return pivot.transform().GetChild(0)->gameObject();
}

// Builds `text` again on the runner's board with the random source reseeded; the pools are warm.
void Rebuild(BoardRunner& runner, const LevelText& text, uint64_t seed) {
    // Seeding comes first because loading draws the random jewels; the same text and seed then
    // build the same board.
    runner.board().random().Seed(seed);
    auto read = Veldane::Engine::ReadJsonText<Level>(text.Text(), "fixture");
    ASSERT_TRUE(read.value.has_value()) << read.ErrorText();
    ASSERT_TRUE(runner.board().LoadLevel(std::move(*read.value)));
}

TEST(GameBoard, CellsOfANineByNineBoardSitWhereTheirIndexSays) {
    auto runner = BoardFixture::Load(LevelText(Rows(9, 9, '?'), {"Blue", "Green", "Red", "Yellow", "Purple"}));
    const GameBoard& b = runner->board();
    ASSERT_EQ(b.tilePositions.size(), 81u);
    const float w = b.tileW, h = b.tileH;
    EXPECT_FLOAT_EQ(w, 1.0f);
    // The board is centred on x = 0, but its height depends on where boardCenter was placed, so y
    // values are taken relative to that.
    const float centre = b.boardCenter->position().y;
    struct Case {
        int x, y, index;
        Vec2 at;
    };
    // The corners and the middle of the board. A cell lies x - 4 columns right of the centre and 4
    // - y rows above it, so (0, 8) has index 72 and sits 4 left and 4 down.
    const Case cases[] = {
        {0, 0, 0, {-4 * w, centre + 4 * h}},   {8, 0, 8, {4 * w, centre + 4 * h}},
        {0, 8, 72, {-4 * w, centre - 4 * h}},  {4, 4, 40, {0.0f, centre}},
        {8, 8, 80, {4 * w, centre - 4 * h}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.GetTilePosition(c.x, c.y), c.at) << c.x << "," << c.y;
        EXPECT_EQ(b.GetTilePosition(c.index), c.at) << c.index;
        const Tile* t = b.GetNewTileDirect(c.index);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetTileIndex(9), c.index);
        EXPECT_EQ(t->x, c.x);
        EXPECT_EQ(t->y, c.y);
        EXPECT_EQ(t->Position(), c.at);
    }
    // Measured from the centre to the middle of the outermost cell, so nine columns give 4 widths,
    // not 4.5.
    EXPECT_FLOAT_EQ(b.halfWidth, 4 * w);
    EXPECT_FLOAT_EQ(b.halfHeight, 4 * h);
    // Column 9 is one past the end. Turned into an index unchecked, it would be 9, the first cell
    // of row 1.
    EXPECT_EQ(b.GetNewTile(9, 0), nullptr);
    EXPECT_EQ(b.GetNewTile(0, -1), nullptr);
}

TEST(GameBoard, TheCameraFitsNineColumnsWithAMarginBetweenTheBars) {
    auto runner = BoardFixture::Load(LevelText(Rows(9, 9, '?'), {"Blue", "Green", "Red", "Yellow"}));
    const GameBoard& b = runner->board();
    const BoardCamera& cam = runner->tileCamera();
    // Half the visible height: nine columns plus 0.6 of margin are 9.6 units across, and at 720 x
    // 1280 that makes 9.6 * 16 / 9 / 2, about 8.53.
    EXPECT_NEAR(cam.orthographicSize, (0.6f + 9.0f) * (1280.0f / 720.0f) * 0.5f, 1e-4f);
    // Cells are one unit wide, so half a unit leads from the outer cell's centre to the board's
    // edge. The 0.3 units of margin on each side come to about 22 pixels, well clear of the 10
    // checked below.
    const Vec2 left = cam.WorldToScreen(b.GetTilePosition(0, 0) - Vec2{0.5f, 0.0f});
    const Vec2 right = cam.WorldToScreen(b.GetTilePosition(8, 0) + Vec2{0.5f, 0.0f});
    EXPECT_GT(left.x, 10.0f);
    EXPECT_LT(right.x, 710.0f);
    EXPECT_NEAR(left.x, 720.0f - right.x, 0.01f) << "centred across";
    // Screen y grows downwards while world y grows upwards, so the top row gives the smaller pixel
    // value and is compared with the top bar.
    const float top = cam.WorldToScreen(b.GetTilePosition(0, 0) + Vec2{0.0f, 0.5f}).y;
    const float bottom = cam.WorldToScreen(b.GetTilePosition(0, 8) - Vec2{0.0f, 0.5f}).y;
    EXPECT_GT(top, b.topBarPixels);
    EXPECT_LT(bottom, 1280.0f - b.bottomBarPixels);
    EXPECT_NEAR(top - b.topBarPixels, 1280.0f - b.bottomBarPixels - bottom, 0.01f) << "centred between the bars";

    // A narrower level keeps the same cell size on screen.
    auto narrow = BoardFixture::Load(LevelText(Rows(5, 5, '?')));
    // The size is worked out for nine columns even when the level has five.
    EXPECT_FLOAT_EQ(narrow->tileCamera().orthographicSize, cam.orthographicSize);
}

// A cell reaches half a unit from its centre, so 0.49 is still inside and 0.51 is outside, both at
// the top-left corner cell and at the bottom-right one.
TEST(GameBoard, ThePointerFindsItsCellAndHalfACellOutsideIsOffTheBoard) {
    auto runner = BoardFixture::Load(LevelText(Rows(9, 9, '?')));
    const GameBoard& b = runner->board();
    const Vec2 origin = b.GetTilePosition(0, 0);
    struct Case {
        Vec2 at;
        bool on;
        int index;
    };
    const Case cases[] = {
        {origin + Vec2{-1.0f, 0.0f}, false, -1},   // half a cell left of column 0's left edge
        {origin + Vec2{-0.49f, 0.0f}, true, 0},    // a little inside
        {origin + Vec2{0.0f, 0.51f}, false, -1},   // above row 0
        {b.GetTilePosition(8, 8) + Vec2{0.49f, -0.49f}, true, 80},
        {b.GetTilePosition(8, 8) + Vec2{0.51f, 0.0f}, false, -1},
        {b.GetTilePosition(3, 5) + Vec2{0.2f, 0.3f}, true, 3 + 5 * 9},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a miss has to write -1 and cannot pass by leaving
        // the argument alone.
        int index = 7;
        EXPECT_EQ(b.GetTileIndexAtWorld(c.at, index), c.on) << c.at.x << "," << c.at.y;
        EXPECT_EQ(index, c.index);
    }
    // Through the camera, from a pointer in screen pixels.
    const Vec2 screen = runner->tileCamera().WorldToScreen(b.GetTilePosition(6, 2));
    runner->world().input().Queue({Veldane::Engine::InputEventType::PointerDown, screen});
    // The pointer event only waits in the queue; a step has to take it in before the board can be
    // asked for the cell under the pointer.
    runner->Step();
    int index = -1;
    EXPECT_TRUE(b.GetTileIndexCurrentMousePos(index));
    EXPECT_EQ(index, 6 + 2 * 9);
}

// Two of the nine cells are holes. They keep an entry in tilePositions, so indexes stay regular,
// but they get no background, no backing piece and no tile.
TEST(GameBoard, BackgroundsAreACheckerboardAndHolesGetOnlyAPosition) {
    auto runner = BoardFixture::Load(LevelText("R#G / #BR / YRB"));
    const GameBoard& b = runner->board();
    ASSERT_EQ(b.tilePositions.size(), 9u);
    // The hole at (1, 0) is in the middle column, one row above the centre.
    EXPECT_EQ(b.tilePositions[1], Vec2(0.0f, b.boardCenter->position().y + 1.0f));
    // Dark where x + y is even: (0,0), (2,0), (1,1), (0,2), (2,2); light at (2,1), (1,2).
    auto positions = [](const Veldane::Core::ObjectPool& pool) {
        // Spare pieces stay in the pool as inactive children and would otherwise be counted as
        // backgrounds.
        std::vector<Vec2> out;
        for (const auto* child : pool.transform().children())
            if (child->gameObject().activeSelf()) out.push_back(child->position());
        return out;
    };
    auto at = [&](std::vector<std::pair<int, int>> cells) {
        std::vector<Vec2> out;
        for (auto [x, y] : cells) out.push_back(b.GetTilePosition(x, y));
        return out;
    };
    // Children may come in a different order from the cells, so both sides are sorted by x, then
    // y, before they are compared.
    auto sorted = [](std::vector<Vec2> v) {
        std::sort(v.begin(), v.end(), [](Vec2 a, Vec2 c) { return a.x != c.x ? a.x < c.x : a.y < c.y; });
        return v;
    };
    EXPECT_EQ(sorted(positions(*b.tilePool->darkBgTilePool)), sorted(at({{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}})));
    EXPECT_EQ(sorted(positions(*b.tilePool->lightBgTilePool)), sorted(at({{2, 1}, {1, 2}})));
    // Seven board cells: the five dark and two light ones above.
    EXPECT_EQ(BoardFixture::ActiveChildren(Only(*b.edgePivot))["Edges/EdgeE"], 7) << "one backing piece per board cell";
    EXPECT_EQ(b.GetNewTile(1, 0), nullptr);
}

TEST(GameBoard, CeilingsSkipTopHolesAndAnAllHoleColumnHasZero) {
    auto runner = BoardFixture::Load(LevelText("#R## / #G#R / RB#Y / GY#B"));
    // Column 0 has holes in rows 0 and 1, so its first cell is in row 2; column 3 starts in row 1.
    // Column 2 is nothing but holes and still reports 0, the same value as column 1, which starts
    // at the top, so a 0 alone does not prove that a cell is there.
    EXPECT_EQ(runner->board().ceilingIndexes, (std::vector<int>{2, 0, 0, 1}));
    EXPECT_EQ(runner->board().dropTileCount, (std::vector<int>{0, 0, 0, 0}));
}

TEST(GameBoard, TheBorderFramesTheBoardAndFillsAnEnclosedHole) {
    struct Case {
        const char* rows;
        std::map<std::string, int> straight;  // under the straight pivot
        std::map<std::string, int> curved;    // under the curve pivot
        int straightEdges;                    // I pieces on the anchors
        int corners;                          // C pieces on the anchors
    };
    // A full 3 x 3 board has a perimeter of 12 cell sides and 4 corners, and the enclosed hole
    // leaves both unchanged. With the notch, the outer sides are 2 on top and 3 on each of the
    // others, 11 in all, because the U piece covers the sides inside the notch. Its mouth adds 2
    // corners, which makes 6.
    const Case cases[] = {
        {"RGB / GBR / BRG", {{"Edges/EdgeE", 9}}, {}, 12, 4},
        // The hole in the middle is closed on all four sides: one A piece, no edges inside.
        {"RGB / G#R / BRG", {{"Edges/EdgeE", 8}, {"Edges/EdgeA", 1}}, {}, 12, 4},
        // A notch in the top edge: a U piece fills it, and its two upper corners are closed.
        {"R#B / GBR / BRG", {{"Edges/EdgeE", 8}}, {{"Edges/EdgeU", 1}}, 11, 6},
    };
    for (const Case& c : cases) {
        auto runner = BoardFixture::Load(LevelText(c.rows));
        const GameBoard& b = runner->board();
        EXPECT_EQ(BoardFixture::ActiveChildren(Only(*b.edgePivot)), c.straight) << c.rows;
        EXPECT_EQ(BoardFixture::ActiveChildren(Only(*b.edgeCurvePivot)), c.curved) << c.rows;
        int edges = 0, corners = 0;
        // Straight edges and corners hang under the anchors, one level below the backing pieces,
        // so they are added up separately. A name that is missing under an anchor counts as 0.
        for (const auto* anchor : Only(*b.edgePivot).transform().children()) {
            auto names = BoardFixture::ActiveChildren(anchor->gameObject());
            edges += names["Edges/EdgeI"];
            corners += names["Edges/EdgeC"];
        }
        EXPECT_EQ(edges, c.straightEdges) << c.rows;
        EXPECT_EQ(corners, c.corners) << c.rows;
    }
}

// Looks at the stored edge data instead of the placed pieces. The array is indexed row first, so
// the hole at (1, 0) is entry [0][1].
TEST(GameBoard, NotchEdgeDataNamesTheCurvedPiece) {
    auto runner = BoardFixture::Load(LevelText("R#B / GBR / BRG"));
    const GameBoard& b = runner->board();
    // The hole at (1, 0) has board cells left, right and below: a U turned Down (51).
    EXPECT_EQ(b.edgeDataArr[0][1].edgeType, 51);
    // The top-left cell borders the outside above and to the left. To its right is the notch,
    // whose curved piece already draws that side, so no straight edge may be set there.
    EXPECT_TRUE(b.edgeDataArr[0][0].IsEdge_I(GameBoard::BGEdgeData::Up));
    EXPECT_TRUE(b.edgeDataArr[0][0].IsEdge_I(GameBoard::BGEdgeData::Left));
    EXPECT_FALSE(b.edgeDataArr[0][0].IsEdge_I(GameBoard::BGEdgeData::Right));
}

// Builds each bar twice, once with just its top-left cell marked and once with each of its cells
// marked, and expects one bar with the same cells both times.
TEST(GameBoard, GoldBarsMarkedFullyOrByTheirTopLeftCellAreTheSameBar) {
    struct Case {
        const char* type;
        int x, y;
        std::vector<int> indexes;  // on a 5-wide board
    };
    // The first number in a type name is the width. Goldbar2x3 at (2, 1) on five columns starts at
    // 2 + 1 * 5 = 7 and covers 7 and 8, then 12 and 13, then 17 and 18.
    const Case cases[] = {
        {"Goldbar1x2", 1, 0, {1, 6}},
        {"Goldbar2x1", 3, 2, {13, 14}},
        {"Goldbar2x2", 0, 0, {0, 1, 5, 6}},
        {"Goldbar2x3", 2, 1, {7, 8, 12, 13, 17, 18}},
        {"Goldbar3x2", 2, 3, {17, 18, 19, 22, 23, 24}},
        {"Goldbar3x3", 1, 1, {6, 7, 8, 11, 12, 13, 16, 17, 18}},
    };
    for (const Case& c : cases) {
        std::string dumps[2];
        // Pass 0 marks the first index and pass 1 marks the whole list. The lists run row by row,
        // so the first index is the top-left cell.
        for (int full = 0; full < 2; ++full) {
            LevelText text(Rows(5, 5, '?'));
            for (int index : c.indexes)
                if (full || index == c.indexes.front()) {
                    // The column is the remainder and the row the quotient by the width: index 13
                    // becomes (3, 2).
                    text.Cell(index % 5, index / 5)["goldBarType"] = c.type;
                    text.Cell(index % 5, index / 5)["elementType"] = "Dust1";
                }
            auto runner = BoardFixture::Load(text);
            const GameBoard& b = runner->board();
            ASSERT_EQ(b.goldbarLevelDatas.size(), 1u) << c.type << " full " << full;
            EXPECT_EQ(b.goldbarLevelDatas[0].indexes, c.indexes) << c.type;
            EXPECT_EQ(Veldane::Engine::EnumToName(b.goldbarLevelDatas[0].goldBarType), c.type);
            ASSERT_NE(b.goldbarLevelDatas[0].goldBar, nullptr);
            // The bar object sits on its top-left cell, not at the middle of the area it covers.
            EXPECT_EQ(b.goldbarLevelDatas[0].goldBar->transform().position(), b.GetTilePosition(c.x, c.y));
            std::string dump = runner->DumpJson();
            // Only the marks differ in the files; compare the boards without the dust layers.
            dumps[full] = dump;
        }
        // The dust differs (only marked cells carry it when marked by the top-left cell), so
        // compare what the dump says about the bar.
        auto bars = [](const std::string& dump) {
            // Keeps just the bar name of each cell, in the order of the dump, so the differing
            // dust cannot make the comparison fail.
            std::vector<std::string> out;
            auto json = nlohmann::json::parse(dump);
            for (const auto& cell : json["cells"]) out.push_back(cell["goldBar"]);
            return out;
        };
        EXPECT_EQ(bars(dumps[0]), bars(dumps[1])) << c.type;
    }
}

TEST(GameBoard, TwoBarsSideBySideAndABarOverTheEdge) {
    LevelText text(Rows(4, 3, 'R'));
    // Two 2 x 1 bars next to each other, every cell marked: two bars, not one.
    for (int x = 0; x < 4; ++x) text.Cell(x, 0)["goldBarType"] = "Goldbar2x1";
    // A 2 x 2 bar whose top-left cell is in the last column would wrap: it is left out.
    text.Cell(3, 1)["goldBarType"] = "Goldbar2x2";
    auto runner = BoardFixture::Load(text);
    const GameBoard& b = runner->board();
    // The four marks in the top row pair up from the left as {0, 1} and {2, 3}. The 2 x 2 mark is
    // at index 7, the end of row 1; its right neighbour by index would be 8, the first cell of row
    // 2, so no third bar may appear.
    ASSERT_EQ(b.goldbarLevelDatas.size(), 2u);
    EXPECT_EQ(b.goldbarLevelDatas[0].indexes, (std::vector<int>{0, 1}));
    EXPECT_EQ(b.goldbarLevelDatas[1].indexes, (std::vector<int>{2, 3}));
}

// Four covered cells hide one 2 x 2 bar. The pre count must stay at 0 until the fourth is cleared,
// rise to 1 exactly once, and reach the goal count only after the icon's flight.
TEST(GameBoard, AGoldBarIsFreedOnceWhenItsLastCoveringIsCleared) {
    LevelText text(Rows(3, 3, 'R'));
    const char* cover[] = {"Dust1", "Syrup2", "Dust2", "Syrup1"};
    // The top-left square of a board three cells wide; index 2 belongs to the third column and is
    // not part of the bar.
    const int cells[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        text.Cell(cells[i] % 3, cells[i] / 3)["elementType"] = cover[i];
        text.Cell(cells[i] % 3, cells[i] / 3)["goldBarType"] = "Goldbar2x2";
    }
    text.AddGoal({{"$type", "Veldane.Game.Common.CollectGoldBarGoal"}, {"amount", 1}});
    auto runner = BoardFixture::Load(text);
    GameBoard& b = runner->board();
    ASSERT_EQ(b.goldbarLevelDatas.size(), 1u);
    for (int i = 0; i < 4; ++i) {
        // Tested before each clearing, so the bar is seen with four, three, two and one cells
        // still covered.
        EXPECT_EQ(b.gameState.preGoldBarMissionCount, 0) << "still covered before clearing " << i;
        // The covering must be removed before the check is called. The other way round, the last
        // check would still find this cell covered and the bar would stay where it is.
        b.level.tiles[static_cast<size_t>(cells[i])]->elementType = ElementType::None;
        b.CheckGoldBar(cells[i]);
    }
    EXPECT_EQ(b.gameState.preGoldBarMissionCount, 1);
    EXPECT_FALSE(b.goldbarLevelDatas[0].goldBar->activeSelf());
    // Asks again at two cells of the freed bar; counting it a second time would fill a goal with
    // bars that do not exist.
    b.CheckGoldBar(0);
    b.CheckGoldBar(4);
    EXPECT_EQ(b.gameState.preGoldBarMissionCount, 1) << "freed only once";
    b.CheckGoldBar(8);  // a cell outside any bar
    EXPECT_EQ(b.gameState.preGoldBarMissionCount, 1);
    // The bar counts for its goal once its icon has landed on the goal panel.
    EXPECT_EQ(b.gameState.goldBarMissionCount, 0);
    // Gives the icon time to reach the goal panel, since the goal count changes on landing.
    for (int frame = 0; frame < 120; ++frame) runner->Step();
    EXPECT_EQ(b.gameState.goldBarMissionCount, 1);
    auto dump = nlohmann::json::parse(runner->DumpJson());
    // Once freed, the bar is gone from the dump too, although the level was loaded with its mark
    // on this cell.
    EXPECT_EQ(dump["cells"][0]["goldBar"], "None");
    EXPECT_EQ(dump["goals"][0]["collected"], 1);
}

// Fills a 9 x 9 board from three, four and six colours with 20 seeds each, 60 boards in all. Three
// colours leave the fewest ways round a match.
TEST(GameBoard, RandomLevelJewelsNeverStartAReadyMadeMatch) {
    const std::vector<std::vector<std::string>> palettes = {
        {"Blue", "Green", "Red"}, {"Blue", "Green", "Red", "Yellow"}, {"Blue", "Green", "Red", "Yellow", "Purple", "Cyan"}};
    // The one-cell level only supplies a runner; the loop rebuilds its board each time, so the
    // pools are reused and not created anew.
    auto runner = BoardFixture::Load(LevelText("R"));
    for (const auto& colors : palettes) {
        const LevelText text(Rows(9, 9, '?'), colors);
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            Rebuild(*runner, text, seed);
            // A fatal check, so the run stops at the first bad board and names the palette size
            // and seed needed to build it again.
            ASSERT_FALSE(HasReadyMatch(runner->board())) << colors.size() << " colours, seed " << seed;
        }
    }
}

TEST(GameBoard, RandomLevelJewelsAreChosenAgainstPrePlacedNeighbours) {
    // Pre-placed pieces are built first, whatever their cell order, so '?' sees them all.
    const char* boards[] = {
        "RR?B / GBYG / BYGB",  // would complete the row
        "R?RB / GBYG / BYGB",  // would fill the gap
        "?GBY / RGYB / RBGY",  // would complete the column below
        "RR?B / GR?G / BYGB",  // would close a square, or a row
    };
    auto runner = BoardFixture::Load(LevelText("R"));
    for (const char* rows : boards) {
        // With four colours a wrong draw is likely within 30 seeds: in the first board, red at (2,
        // 0) would make three reds in the top row.
        const LevelText text(rows, {"Red", "Green", "Blue", "Yellow"});
        for (uint64_t seed = 1; seed <= 30; ++seed) {
            Rebuild(*runner, text, seed);
            // Not fatal, so one run can report each layout and seed that fails.
            EXPECT_FALSE(HasReadyMatch(runner->board())) << rows << " seed " << seed;
        }
    }
    // A level that lists no colour still gets jewels.
    auto bare = BoardFixture::Load(LevelText("???", {}));
    // The empty colour list must not leave the '?' cells without a tile.
    EXPECT_NE(bare->board().GetNewTile(2, 0), nullptr);
}

// Swapping and falling are separate questions: a crystal cannot be swapped but does fall. The top
// row tries kinds of pieces, the bottom row the same plain jewel under different layers.
TEST(GameBoard, WhatCanBeSwappedAndWhatFalls) {
    LevelText text("R.KWEU / RRRRRR");
    text.Cell(0, 1)["fwdElementType"] = "Chain1";
    text.Cell(1, 1)["fwdElementType"] = "Ice1";
    text.Cell(2, 1)["fwdElementType"] = "Chain2";
    text.Cell(3, 1)["fwdElementType"] = "Ice2";
    text.Cell(4, 1)["elementType"] = "Honey";
    auto runner = BoardFixture::Load(text);
    const GameBoard& b = runner->board();
    struct Case {
        int x, y;
        bool unmovable, undroppable;
        const char* what;
    };
    const Case cases[] = {
        {0, 0, false, false, "a plain jewel"},  {1, 0, true, true, "an empty cell"},
        {2, 0, true, false, "a crystal"},       {3, 0, true, true, "a wooden box"},
        {4, 0, false, false, "a barrel"},       {5, 0, true, true, "an unbreakable block"},
        {0, 1, true, true, "a chained jewel"},  {1, 1, true, true, "an iced jewel"},
        {2, 1, true, true, "a double chain"},   {3, 1, true, true, "double ice"},
        {4, 1, false, false, "a jewel on honey"},
    };
    for (const Case& c : cases) {
        // The board is six cells wide, so (4, 1), the jewel on honey, is index 10.
        EXPECT_EQ(b.IsUnmovable(c.x + c.y * 6), c.unmovable) << c.what;
        EXPECT_EQ(b.IsUndroppable(c.x + c.y * 6), c.undroppable) << c.what;
    }
    // The 6 x 2 board has indexes 0 to 11. Indexes outside that range count as fixed, so a search
    // that steps over the edge finds nothing to move or drop.
    EXPECT_TRUE(b.IsUnmovable(-1));
    EXPECT_TRUE(b.IsUnmovable(12));
    EXPECT_TRUE(b.IsUndroppable(12));
    // The cell does hold a jewel, but under ice it is reported as if there were none.
    EXPECT_EQ(b.GetTileExceptIce(1, 1), nullptr);
    EXPECT_NE(b.GetTileExceptIce(0, 1), nullptr) << "chains do not hide the piece";
}

// The smallest board with both limits: three tiles and a hole at (0, 1). A neighbour counts only
// if it lies on the board and is not a hole.
TEST(GameBoard, NeighbourQueriesStopAtTheEdgeAndAtHoles) {
    auto runner = BoardFixture::Load(LevelText("RG / #B"));
    const GameBoard& b = runner->board();
    using Define::eDir;
    EXPECT_FALSE(b.IsNeighborTile(0, 0, eDir::Up));
    EXPECT_FALSE(b.IsNeighborTile(0, 0, eDir::Left));
    EXPECT_TRUE(b.IsNeighborTile(0, 0, eDir::Right));
    EXPECT_FALSE(b.IsNeighborTile(0, 0, eDir::Down)) << "a hole below";
    EXPECT_FALSE(b.IsNeighborTile(1, 1, eDir::Left)) << "a hole to the left";
    EXPECT_TRUE(b.IsNeighborTile(1, 1, eDir::Up));
    // With no direction the question is about the cell itself, so it is true for (0, 0) and false
    // for a position off the board.
    EXPECT_TRUE(b.IsNeighborTile(0, 0, eDir::None));
    EXPECT_FALSE(b.IsNeighborTile(5, 5, eDir::None)) << "off the board";
}

// Each layer kind has its own list with one entry per cell, null where the layer is absent. A cell
// may appear in two lists, as cell 0 does with ice over syrup.
TEST(GameBoard, LayersAreShownWhereTheLevelPutsThem) {
    LevelText text("RGB / GB#");
    text.Cell(0, 0)["fwdElementType"] = "Ice2";
    text.Cell(0, 0)["elementType"] = "Syrup1";
    text.Cell(1, 0)["elementType"] = "Honey";
    text.Cell(2, 0)["fwdElementType"] = "Chain1";
    text.Cell(2, 1)["elementType"] = "Dust2";  // a hole shows no layer
    auto runner = BoardFixture::Load(text);
    const GameBoard& b = runner->board();
    // Three columns by two rows; the hole has an entry too, so a cell index can be used on the
    // list directly.
    ASSERT_EQ(b.ices2.size(), 6u);
    ASSERT_NE(b.ices2[0], nullptr);
    EXPECT_EQ(b.ices2[0]->transform().position(), b.GetTilePosition(0));
    EXPECT_NE(b.syrups1[0], nullptr);
    // Double ice is held in the second list alone. An object in both would show two layers on one
    // cell.
    EXPECT_EQ(b.ices1[0], nullptr);
    EXPECT_NE(b.honeys[1], nullptr);
    EXPECT_NE(b.chain1[2], nullptr);
    EXPECT_EQ(b.dust2[5], nullptr);
    EXPECT_TRUE(b.isHoneyStage);
    // Four are expected: ice and syrup on cell 0, honey on cell 1 and a chain on cell 2. The dust
    // set on the hole is the fifth layer in the level and must not be built.
    int shown = 0;
    for (auto* list : {&b.honeys, &b.syrups1, &b.syrups2, &b.dust1, &b.dust2, &b.ices1, &b.ices2, &b.chain1, &b.chain2})
        for (auto* o : *list) shown += o ? 1 : 0;
    EXPECT_EQ(shown, 4);
}

TEST(GameBoard, GoalsSetUpTheirPicksAndAnchorsOnTheBoardCountTowardThem) {
    LevelText text("RAG / BYA / GRB");
    text.AddGoal({{"$type", "Veldane.Game.Common.ReachScoreGoal"}, {"score", 500}});
    text.AddGoal({{"$type", "Veldane.Game.Common.CollectCandyGoal"}, {"jewelType", "Red"}, {"amount", 30}});
    text.AddGoal({{"$type", "Veldane.Game.Common.CollectElementGoal"}, {"elementType", "Honey"}, {"amount", 4}});
    text.AddGoal({{"$type", "Veldane.Game.Common.CollectSpecialBlockGoal"}, {"specialBlockType", "SeaShellOn"}, {"amount", 3}});
    text.AddGoal({{"$type", "Veldane.Game.Common.CollectCollectableGoal"}, {"collectableType", "Anchor1"}, {"amount", 3}});
    auto runner = BoardFixture::Load(text);
    const GameBoard& b = runner->board();
    // Five goals give four keys, in goal order: the score goal has no object to collect and so no
    // icon.
    EXPECT_EQ(b.missionPickKeys, (std::vector<std::string>{"Red", "Honey", "SeaShellOn", "Anchor1"}));
    ASSERT_EQ(b.missionPickSetups.size(), 4u);
    // The sprite can differ from the key: Red is drawn as RedJewel, Honey as Bubble and SeaShellOn
    // as Pearl.
    EXPECT_EQ(b.missionPickSetups[0].spriteName, "RedJewel");
    // The goal asks for 30 red jewels, but the setup stops at missionPickSize. The anchor goal
    // asks for 3 and keeps 3.
    EXPECT_EQ(b.missionPickSetups[0].size, b.missionPickSize) << "jewel picks are capped";
    EXPECT_EQ(b.missionPickSetups[1].spriteName, "Bubble");
    EXPECT_EQ(b.missionPickSetups[2].spriteName, "Pearl");
    EXPECT_EQ(b.missionPickSetups[3].size, 3);
    // No cell here has honey; the honey goal alone is enough to make this a honey stage.
    EXPECT_TRUE(b.isHoneyStage);
    // Three anchors to bring down, two already on the board: one is left to come.
    EXPECT_EQ(b.eligibleCollectables, (std::vector<CollectableType>{CollectableType::Anchor1}));
    // The two anchors placed by the rows, one in the top row and one in the middle row.
    EXPECT_EQ(b.collectables.size(), 2u);
    // Arrows mark the exits, one per column.
    EXPECT_EQ(BoardFixture::ActiveChildren(*b.markSet)["DespawnArrow"], 3);
}

TEST(GameBoard, AContinueReplacesTheMovesLeft) {
    auto runner = BoardFixture::Load(LevelText("RRGR"));  // a move, so the board is not reshuffled
    GameBoard& b = runner->board();
    EXPECT_EQ(b.currentLimit, 20);
    // Set by the test so that the expected count does not depend on the default configuration.
    b.gameConfig.numExtraMoves = 5;
    // From 0, 3 and 12 moves the result is 5 each time. Adding would give 5, 8 and 17, and the
    // last case shows that the count can also go down.
    for (int before : {0, 3, 12}) {
        b.currentLimit = before;
        // Continue must also lift the input lock, or the player would have moves but no way to use
        // them.
        b.inputLocked = true;
        b.Continue();
        EXPECT_EQ(b.currentLimit, 5) << before;
        EXPECT_FALSE(b.inputLocked);
    }
    // In contrast to Continue, this adds to what is there: 5 + 3 = 8.
    b.AddMoveStart(3);
    EXPECT_EQ(b.currentLimit, 8);
}

// Loads the same level and seed with and without a booster and compares how many tiles of each
// class there are. One normal or random jewel must turn into the booster's piece, with no other
// change.
TEST(GameBoard, ThePreLevelBoosterReplacesOneNormalJewelOnce) {
    auto census = [](const GameBoard& b) {
        // Cells without a tile are skipped, and a class that is absent has no entry at all, which
        // matters when two counts are compared.
        std::map<std::string, int> count;
        for (const Tile* t : b.newTiles)
            if (t) ++count[std::string(t->ClassName())];
        return count;
    };
    struct Case {
        int index;
        const char* made;  // null: nothing changes
    };
    // Index 7 stands for no booster: the board must stay as it was, though the index is still used
    // up.
    const Case cases[] = {{0, "LineJewel"}, {1, "CrashJewel"}, {2, "FishBomb"}, {3, "ColorBomb"}, {7, nullptr}};
    const LevelText text("RGBY / GBYR / xWo*");
    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            // The shared seed makes both boards draw alike, so the booster is the only source of a
            // difference.
            auto plain = BoardFixture::Load(text, seed);
            auto runner = BoardFixture::Load(text, seed, c.index);
            // The index is set back to -1 during loading, so the next level does not get the
            // booster again.
            EXPECT_EQ(runner->levelHandOver().startBoosterTypeIndex, -1) << "used once";
            std::map<std::string, int> expected = census(plain->board());
            if (c.made) {
                ++expected[c.made];
                // The random jewel counts as a normal jewel too, so either kind may be the one taken.
                const auto after = census(runner->board());
                // If the finished board has no random jewel left, that was the piece taken;
                // otherwise a plain jewel was.
                const bool tookRandom = after.count("RandomJewel") == 0 || after.at("RandomJewel") == 0;
                --expected[tookRandom ? "RandomJewel" : "Jewel"];
                // The counted map never holds zeros, so an entry that drops to 0 has to be removed
                // for the maps to compare equal.
                if (expected[tookRandom ? "RandomJewel" : "Jewel"] == 0) expected.erase(tookRandom ? "RandomJewel" : "Jewel");
            }
            EXPECT_EQ(census(runner->board()), expected) << c.index << " seed " << seed;
        }
    }
    // The new piece keeps the jewel's colour (the colour bomb has none).
    for (int index : {0, 1, 2}) {
        auto runner = BoardFixture::Load(LevelText("RRRR"), 1, index);
        int found = 0;
        // The four cells are plain jewels, so each entry is a tile and needs no null check. One of
        // them must have changed class and still be red.
        for (const Tile* t : runner->board().newTiles)
            if (t->ClassName() != "Jewel") {
                EXPECT_EQ(t->color, TileColor::Red);
                ++found;
            }
        EXPECT_EQ(found, 1);
    }
    // With no normal jewel on the board nothing happens.
    auto none = BoardFixture::Load(LevelText("WxoU"), 1, 0);
    // A box, two special pieces and an unbreakable block offer nothing to replace. The special
    // pieces stay as they are, and the booster index is used up all the same.
    EXPECT_EQ(none->board().GetNewTile(1, 0)->ClassName(), "CrashJewel");
    EXPECT_EQ(none->board().GetNewTile(2, 0)->ClassName(), "ColorBomb");
    EXPECT_EQ(none->levelHandOver().startBoosterTypeIndex, -1);
}

TEST(GameBoard, ALevelThatDoesNotFitItsSizeIsRefused) {
    auto runner = BoardFixture::Load(LevelText("RGB"));
    // Three cells with a width of 4 no longer agree, and the reader catches this before the board
    // sees the level.
    LevelText bad("RGB");
    bad.Root()["width"] = 4;
    auto read = Veldane::Engine::ReadJsonText<Level>(bad.Text(), "bad");
    ASSERT_FALSE(read.value.has_value()) << "the reader refuses it already";
    // Made in code, so the reader's check is skipped. Its size says 2 x 2 but no tiles are
    // supplied, and LoadLevel has to notice that by itself.
    Level level;
    level.width = 2;
    level.height = 2;
    EXPECT_FALSE(runner->board().LoadLevel(std::move(level)));
    // The error names the size, so the message alone tells which level was refused.
    EXPECT_NE(runner->board().loadError().find("2 x 2"), std::string::npos);
}

}  // namespace

namespace {

// Rebuilds one level three times on the same board and checks that the pools have no more objects
// in use than a single build needs.
TEST(GameBoard, ARebuiltLevelGivesBackEverythingTheLastBuildTook) {
    LevelText text("oRG / BoY");
    text.Cell(1, 0)["fwdElementType"] = "Ice1";
    text.Cell(2, 1)["elementType"] = "Honey";
    auto runner = BoardFixture::Load(text);
    GameBoard& b = runner->board();
    for (int round = 0; round < 3; ++round) {
        Rebuild(*runner, text, static_cast<uint64_t>(round));
        // The rows hold two colour bombs. If the previous build had not returned its own, the
        // first round would already show 4.
        EXPECT_EQ(b.tilePool->colorBombCandyPool->activeCount(), 2) << round;
        EXPECT_EQ(b.tilePool->ice1Pool->activeCount(), 1) << round;
        EXPECT_EQ(b.tilePool->honeyPool->activeCount(), 1) << round;
        // The board has six cells and no holes, so the dark and light backgrounds add up to 6.
        EXPECT_EQ(b.tilePool->darkBgTilePool->activeCount() + b.tilePool->lightBgTilePool->activeCount(), 6);
    }
    // A pool that ran short would have made extra objects, so an unchanged total shows that
    // returned pieces were used again.
    EXPECT_EQ(b.tilePool->colorBombCandyPool->totalCount(), TilePool::kSpecialJewelPoolSize) << "nothing grew";
}

}  // namespace
