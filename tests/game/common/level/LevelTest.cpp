/*
 * Reads level JSON into Level and checks what the reader keeps, fills with defaults, leaves out or
 * refuses. The texts mostly come from TwoByTwo, a 2 x 2 frame that takes the cells and, where
 * wanted, further top-level keys. Success is asserted before a value is used, since the checks
 * then dereference it. Unreadable entries are treated by kind: a goal that cannot be read costs
 * only a warning, but a tile that cannot be read fails the whole level, because the cell count no
 * longer fits.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/FileUtils.h"
#include "engine/JsonReader.h"
#include "game/common/level/Level.h"

namespace {

using namespace Veldane::Game::Common;
using Veldane::Engine::ReadJsonText;

// A 2 x 2 level whose four cells are given as JSON text.
std::string TwoByTwo(const std::string& cells, const std::string& extra = "") {
    // The colours mix names with a plain number, as both forms must be accepted; 3 reads as Cyan.
    // The extra keys land between two others and so must end with their own comma.
    return R"({"id": 4, "width": 2, "height": 2, "limit": 20, "availableColors": ["Red", "Blue", 3],)" +
           extra + R"( "tiles": [)" + cells + "]}";
}

const std::string kJewel = R"({"$type": "Veldane.Game.Common.JewelTile", "type": "RedJewel"})";

TEST(Level, ReadsEveryCellKindWithItsLayers) {
    const auto r = ReadJsonText<Level>(
        TwoByTwo(
            R"({"$type": "Veldane.Game.Common.SpecialJewelTile", "type": "ColorBomb", "fwdElementType": "Ice2"},
                    {"$type": "Veldane.Game.Common.SpecialBlockTile", "type": 4, "jewelColor": "Green"},
                    {"elementType": "Syrup1", "goldBarType": "Goldbar2x1"},
                    {"$type": "Veldane.Game.Common.HoleTile"})"),
        "Levels/4");
    ASSERT_TRUE(r.IsOk()) << r.ErrorText();
    EXPECT_TRUE(r.warnings.empty());
    const Level& level = *r.value;
    ASSERT_EQ(level.tiles.size(), 4u);
    EXPECT_EQ(level.availableColors,
              (std::vector<TileColor>{TileColor::Red, TileColor::Blue, TileColor::Cyan}));

    // TileAt takes the column first. The cells are listed row by row, so on this two-column board
    // entry 1 is TileAt(1, 0) and entry 2 is TileAt(0, 1). A dynamic_cast to the wrong class gives
    // null, hence the check before the fields are read.
    const auto* bomb = dynamic_cast<const SpecialJewelTile*>(level.TileAt(0, 0));
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->type, SpecialJewelType::ColorBomb);
    EXPECT_EQ(bomb->fwdElementType, ForwardElementType::Ice2);

    const auto* box = dynamic_cast<const SpecialBlockTile*>(level.TileAt(1, 0));
    ASSERT_NE(box, nullptr);
    // The text gives this type as the number 4, while the colour next to it is given by name.
    EXPECT_EQ(box->type, SpecialBlockType::WoodenBox1);
    EXPECT_EQ(box->jewelColor, TileColor::Green);

    // No "$type": a plain cell record, a board cell that starts empty.
    const LevelTile* plain = level.TileAt(0, 1);
    EXPECT_EQ(plain->TypeName(), "LevelTile");
    EXPECT_FALSE(plain->IsHole());
    EXPECT_EQ(plain->elementType, ElementType::Syrup1);
    EXPECT_EQ(plain->goldBarType, GoldBarType::Goldbar2x1);

    EXPECT_TRUE(level.TileAt(1, 1)->IsHole());
}

TEST(Level, TopLevelFieldsAndTheirDefaults) {
    const std::string cells = kJewel + "," + kJewel + "," + kJewel + "," + kJewel;
    const auto plain = ReadJsonText<Level>(TwoByTwo(cells), "Levels/4");
    ASSERT_TRUE(plain.IsOk()) << plain.ErrorText();
    // None of these keys is in the text, so the values checked here are the ones a Level starts
    // with.
    EXPECT_EQ(plain.value->limitType, LimitType::Moves);
    EXPECT_EQ(plain.value->awardedSpecialCandyType, AwardedSpecialJewelType::Line);
    EXPECT_FALSE(plain.value->awardSpecialCandies);
    EXPECT_TRUE(plain.value->availableBoosters.empty());
    EXPECT_TRUE(plain.value->goals.empty());

    // A time-limited level still carries its limit as the number of moves.
    const auto timed = ReadJsonText<Level>(
        TwoByTwo(cells,
                 R"( "limitType": "Time", "limit": 30, "availableBoosters": {"Switch": true, "Bomb": false},
                 "awardSpecialCandies": true, "awardedSpecialCandyType": "Crash",)"),
        "Levels/4");
    ASSERT_TRUE(timed.IsOk()) << timed.ErrorText();
    EXPECT_EQ(timed.value->limitType, LimitType::Time);
    // The text holds two limit keys, 20 from TwoByTwo and then 30 from the extra keys; the later
    // one wins.
    EXPECT_EQ(timed.value->limit, 30);
    EXPECT_EQ(timed.value->awardedSpecialCandyType, AwardedSpecialJewelType::Crash);
    // Bomb stays in the map with false instead of being dropped, so a booster listed as off
    // remains distinct from one not listed. The order in the text does not matter, as a map sorts
    // its keys.
    EXPECT_EQ(timed.value->availableBoosters,
              (std::map<BoosterType, bool>{{BoosterType::Bomb, false}, {BoosterType::Switch, true}}));
}

TEST(Level, ReadsEveryGoalKind) {
    const auto r =
        ReadJsonText<Level>(TwoByTwo(kJewel + "," + kJewel + "," + kJewel + "," + kJewel, R"( "goals": [
            {"$type": "Veldane.Game.Common.ReachScoreGoal", "score": 1500},
            {"$type": "Veldane.Game.Common.CollectCandyGoal", "jewelType": "Red", "amount": 12},
            {"$type": "Veldane.Game.Common.CollectElementGoal", "elementType": "Honey", "amount": 3},
            {"$type": "Veldane.Game.Common.CollectForwardElementGoal", "fwdElementType": "Chain1", "amount": 4},
            {"$type": "Veldane.Game.Common.CollectSpecialBlockGoal", "specialBlockType": "SeaShellOn", "amount": 5},
            {"$type": "Veldane.Game.Common.CollectGoldBarGoal", "amount": 2},
            {"$type": "Veldane.Game.Common.CollectCollectableGoal", "collectableType": "Anchor2", "amount": 1},
            {"amount": 9}],)"),
                            "Levels/4");
    ASSERT_TRUE(r.IsOk()) << r.ErrorText();
    const auto& goals = r.value->goals;
    // Eight entries go in and seven come out. The size is asserted because the indexes below would
    // otherwise run past the end; the casts to references throw std::bad_cast if an entry has the
    // wrong class.
    ASSERT_EQ(goals.size(), 7u);
    EXPECT_EQ(dynamic_cast<const ReachScoreGoal&>(*goals[0]).score, 1500);
    EXPECT_EQ(dynamic_cast<const CollectCandyGoal&>(*goals[1]).jewelType, TileColor::Red);
    EXPECT_EQ(dynamic_cast<const CollectElementGoal&>(*goals[2]).elementType, ElementType::Honey);
    EXPECT_EQ(dynamic_cast<const CollectForwardElementGoal&>(*goals[3]).fwdElementType,
              ForwardElementType::Chain1);
    EXPECT_EQ(dynamic_cast<const CollectSpecialBlockGoal&>(*goals[4]).amount, 5);
    EXPECT_EQ(dynamic_cast<const CollectGoldBarGoal&>(*goals[5]).amount, 2);
    EXPECT_EQ(dynamic_cast<const CollectCollectableGoal&>(*goals[6]).collectableType,
              CollectableType::Anchor2);
    // A goal has no plain form: without "$type" the entry is left out.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].ToString(), "Levels/4: goals[7]: missing \"$type\"; entry left out");
}

TEST(Level, RefusesABoardWhoseReadableCellsDoNotNumberWidthTimesHeight) {
    struct Case {
        std::string doc;
        std::string error;
    };
    // Too many cells are refused as well as too few: 2 x 2 needs 4, and 5 fails like 3. Only a
    // dropped entry is named as left out. In the last case 0 x 3 needs 0 cells and has 0, so the
    // count alone would pass and the size rule has to catch it.
    const Case cases[] = {
        {TwoByTwo(kJewel + "," + kJewel + R"(, {"$type": "Veldane.Game.Common.GlassTile"}, )" + kJewel),
         "Levels/4: tiles: 2 x 2 board needs 4 cell entries, 3 could be read; left out: tiles[2]"},
        {TwoByTwo(kJewel + "," + kJewel + "," + kJewel),
         "Levels/4: tiles: 2 x 2 board needs 4 cell entries, 3 could be read"},
        {TwoByTwo(kJewel + "," + kJewel + "," + kJewel + "," + kJewel + "," + kJewel),
         "Levels/4: tiles: 2 x 2 board needs 4 cell entries, 5 could be read"},
        {R"({"width": 0, "height": 3, "tiles": []})",
         "Levels/4: width: the board needs at least one column and one row (width 0, height 3)"},
    };
    for (const auto& c : cases) {
        const auto r = ReadJsonText<Level>(c.doc, "Levels/4");
        EXPECT_FALSE(r.IsOk()) << c.doc;
        EXPECT_EQ(r.ErrorText(), c.error) << c.doc;
    }
}

TEST(Level, ABrokenLevelFileFailsToLoadLikeAMissingOne) {
    using Veldane::Core::FileUtils;
    const auto broken = Veldane::Engine::ReadJsonFile<Level>(std::string(VELDANE_TEST_FIXTURES) +
                                                             "/levels/broken_unknown_type.json");
    EXPECT_FALSE(broken.IsOk());
    EXPECT_NE(broken.ErrorText().find("left out: tiles[7]"), std::string::npos) << broken.ErrorText();

    const auto missing = FileUtils::LoadJsonFile<Level>(LevelPath(99999));
    EXPECT_FALSE(missing.IsOk());
    // Only the start of the message is compared, with rfind at position 0, so whatever follows
    // "not found" is free to vary.
    EXPECT_EQ(missing.ErrorText().rfind("Levels/99999: resource 'Levels/99999' not found", 0), 0u) << missing.ErrorText();
    EXPECT_EQ(LevelPath(12), "Levels/12");
}

}  // namespace
