/*
 * Loads small boards from text and checks how their tiles behave: which cells a jewel blasts,
 * which blocks move and fall, how a random jewel picks a colour, and that a pooled block gives up
 * its old one. In the text a slash ends a row and each character is one cell, so a test can name a
 * tile by column and row. Tiles come from the board or straight from its pool, and a dynamic_cast
 * to the concrete class gives access to what the test needs.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/SpriteRenderer.h"
#include "game/common/BoardFixture.h"
#include "game/common/tiles/CrashJewel.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/LineJewel.h"
#include "game/common/tiles/RandomJewel.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/TilePool.h"
#include "core/ObjectPool.h"
#include "engine/JsonReader.h"

namespace {

using namespace Veldane::Game::Common;

// The cells a blast list names, as (x, y) of the tiles found; null entries as (-1, -1).
std::vector<std::pair<int, int>> Cells(const std::vector<Tile*>& tiles) {
    // No cell on the board has the coordinates (-1, -1), so a null keeps its place in the list and
    // cannot be mistaken for a tile.
    std::vector<std::pair<int, int>> out;
    for (const Tile* t : tiles) out.emplace_back(t ? t->x : -1, t ? t->y : -1);
    return out;
}

TEST(TileKinds, LineJewelListsItsWholeRowOrColumnWithEmptyCellsAsNull) {
    // Row 1 holds a hole at x = 2 and an empty cell at x = 6; column 4 a hole at y = 0.
    auto runner = BoardFixture::Load(BoardFixture::LevelText(
        "RGBY#RGBY / GBYhRG.YB / BYRGBYRGB / YRGBvRGBY / RGBYRGBYR"));
    GameBoard& board = runner->board();
    // The h in the second row stands at column 3, hence the cell (3, 1).
    auto* line = dynamic_cast<LineJewel*>(board.GetNewTile(3, 1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->direction, LineDirection::Horizontal);
    std::vector<Tile*> out;
    line->GetExplosionTiles(out);
    // Nine columns give nine entries, the jewel's own cell included. The empty cell at x = 6 is
    // kept as a null and not skipped, so an entry's index is its column.
    EXPECT_EQ(Cells(out), (std::vector<std::pair<int, int>>{
                              {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {-1, -1}, {7, 1}, {8, 1}}));

    auto* vertical = dynamic_cast<LineJewel*>(board.GetNewTile(4, 3));
    ASSERT_NE(vertical, nullptr);
    // The vector is used again, so the row is cleared out for the comparison to see the column
    // alone.
    out.clear();
    vertical->GetExplosionTiles(out);
    // Five rows give five entries from the top down, and the first is null because column 4 has a
    // # in its top row.
    EXPECT_EQ(Cells(out), (std::vector<std::pair<int, int>>{{-1, -1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}}));
}

TEST(TileKinds, CrashJewelListsItsDiamondInReadingOrderAndNullOffTheBoard) {
    auto runner = BoardFixture::Load(BoardFixture::LevelText("xGBY / GBYR / BYRG / YRGB"));
    auto* crash = dynamic_cast<CrashJewel*>(runner->board().GetNewTile(0, 0));
    ASSERT_NE(crash, nullptr);
    std::vector<Tile*> out;
    // The diamond reaches two cells each way: 1 + 3 + 5 + 3 + 1 = 13. With that much room reserved
    // the vector must not reallocate, which the unchanged data pointer shows.
    out.reserve(13);
    const Tile* const* before = out.data();
    crash->GetExplosionTiles(out);
    EXPECT_EQ(out.data(), before) << "fills the room it was given";
    const std::pair<int, int> null{-1, -1};
    // The jewel sits in the top left corner. The rows y = -2 and y = -1 give 1 + 3 nulls, and y =
    // 0 gives two more for x = -2 and -1 before its three tiles. Row y = 1 starts with one null
    // for x = -1, and y = 2 has the single cell (0, 2).
    EXPECT_EQ(Cells(out), (std::vector<std::pair<int, int>>{
                              null, null, null, null, null, null, {0, 0}, {1, 0}, {2, 0}, null, {0, 1}, {1, 1}, {0, 2}}));
}

TEST(TileKinds, BlocksAndCollectablesBlastNothing) {
    // One row of five letters makes five columns, and the loop looks at each of them.
    auto runner = BoardFixture::Load(BoardFixture::LevelText("WKUEA"));
    for (int x = 0; x < 5; ++x) {
        Tile* t = runner->board().GetNewTile(x, 0);
        ASSERT_NE(t, nullptr) << x;
        std::vector<Tile*> out;
        t->GetExplosionTiles(out);
        EXPECT_TRUE(out.empty()) << t->ClassName();
        // The flag has to agree with the list: a tile that blasts nothing must also report no
        // range.
        EXPECT_FALSE(t->hasExplosionRange()) << t->ClassName();
    }
}

TEST(TileKinds, EachBlockTypeKnowsWhetherItMovesAndFalls) {
    struct Case {
        SpecialBlockType type;
        bool unmovable;
        bool undroppable;
    };
    // The two flags are separate: crystals are unmovable but not undroppable, while boxes, lamps
    // and shells are both.
    const Case cases[] = {
        {SpecialBlockType::Barrel1, false, false},    {SpecialBlockType::Barrel2, false, false},
        {SpecialBlockType::Orange, false, false},     {SpecialBlockType::WoodenBox1, true, true},
        {SpecialBlockType::WoodenBox2, true, true},   {SpecialBlockType::CrystalOn, true, false},
        {SpecialBlockType::CrystalOff, true, false},  {SpecialBlockType::Unbreakable, true, true},
        {SpecialBlockType::LampOn, true, true},       {SpecialBlockType::LampOff, true, true},
        {SpecialBlockType::SeaShellOn, true, true},   {SpecialBlockType::SeaShellOff, true, true},
        {SpecialBlockType::SilverCoinBox, true, true},
    };
    auto runner = BoardFixture::Load(BoardFixture::LevelText("R"));
    TilePool& pool = *runner->board().tilePool;
    for (const Case& c : cases) {
        // Each type has its own pool, so the block is taken from there and needs no level text of
        // its own. The board's single cell serves for all of them.
        auto* block = dynamic_cast<SpecialBlock*>(runner->board().TakeTile(pool.GetSpecialBlockPool(c.type), 0, 0));
        ASSERT_NE(block, nullptr) << static_cast<int>(c.type);
        EXPECT_EQ(block->type, c.type);
        EXPECT_EQ(block->tileType, TileType::SpecialBlock);
        EXPECT_EQ(block->IsUnmovable(), c.unmovable) << Veldane::Engine::EnumToName(c.type);
        EXPECT_EQ(block->IsUndroppable(), c.undroppable) << Veldane::Engine::EnumToName(c.type);
    }
    // None is built directly and is the one type here that is undroppable without being unmovable.
    SpecialBlock none(TileTemplateSettings{}, SpecialBlockType::None);
    EXPECT_FALSE(none.IsUnmovable());
    EXPECT_TRUE(none.IsUndroppable());
}

TEST(TileKinds, RandomJewelPicksAnotherColourOrKeepsItsOwnWhenNoneIsLeft) {
    struct Case {
        std::vector<std::string> colors;
        std::set<TileColor> allowed;
    };
    // Red is allowed only where it is the level's sole colour. In the other rows the pick must
    // differ from the colour the jewel has.
    const Case cases[] = {
        {{"Red"}, {TileColor::Red}},  // nothing else to pick: it stays red
        {{"Red", "Blue"}, {TileColor::Blue}},
        {{"Red", "Blue", "Green"}, {TileColor::Blue, TileColor::Green}},
    };
    for (const Case& c : cases) {
        BoardFixture::LevelText text("*", c.colors);
        // The cell's own colour fixes the start at red, which the assertion below relies on.
        text.Cell(0, 0)["jewelColor"] = "Red";
        auto runner = BoardFixture::Load(text);
        auto* jewel = dynamic_cast<RandomJewel*>(runner->board().GetNewTile(0, 0));
        ASSERT_NE(jewel, nullptr);
        ASSERT_EQ(jewel->color, TileColor::Red);
        EXPECT_TRUE(jewel->IsNormalJewel());
        // A single pick could land in the allowed set by luck, so there are twenty, and the colour
        // goes back to red before each one so that red is always the colour to avoid.
        for (int i = 0; i < 20; ++i) {
            jewel->color = TileColor::Red;
            jewel->SetRandomColor();
            EXPECT_TRUE(c.allowed.count(jewel->color)) << Veldane::Engine::EnumToName(jewel->color);
            // The sprite has to change along with the colour: a pick of blue must show RandomBlue.
            EXPECT_EQ(jewel->spriteRenderer->sprite, "Random" + std::string(Veldane::Engine::EnumToName(jewel->color)));
        }
    }
}

TEST(TileKinds, AColouredBlockShowsItsColourAndAReusedOneForgetsIt) {
    BoardFixture::LevelText text("EE");
    text.Cell(0, 0)["jewelColor"] = "Red";
    auto runner = BoardFixture::Load(text);
    GameBoard& board = runner->board();
    auto* red = dynamic_cast<SpecialBlock*>(board.GetNewTile(0, 0));
    auto* plain = dynamic_cast<SpecialBlock*>(board.GetNewTile(1, 0));
    ASSERT_TRUE(red && plain);
    EXPECT_EQ(red->spriteRenderer->sprite, "RedBarrel");
    EXPECT_EQ(red->color, TileColor::Red);
    EXPECT_EQ(plain->spriteRenderer->sprite, "Barrel1");
    // Both cells hold the same kind of block, so the sprite and the colour of the first come from
    // its jewelColor entry alone.
    EXPECT_EQ(plain->color, TileColor::None);

    // Rebuilding with a plain barrel takes the same pooled objects again.
    text.Cell(0, 0).erase("jewelColor");
    auto again = Veldane::Engine::ReadJsonText<Level>(text.Text(), "again");
    ASSERT_TRUE(again.value.has_value());
    // The new level goes into the board already in use, because a new board would not show whether
    // a block loses its old state.
    ASSERT_TRUE(board.LoadLevel(std::move(*again.value)));
    // Either cell may have been given the block that was red, so both are checked.
    for (int x = 0; x < 2; ++x) {
        EXPECT_EQ(board.GetNewTile(x, 0)->spriteRenderer->sprite, "Barrel1") << x;
        EXPECT_EQ(board.GetNewTile(x, 0)->color, TileColor::None) << x;
    }
}

}  // namespace
