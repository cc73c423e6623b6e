/*
 * Checks the tile enums in three ways: that the name table of each one has no gaps or doubles,
 * that values turn into the right text, and that the helper functions sort values rightly by
 * colour, motion and shape. The table check is one template run once per enum, with the first
 * value and the member count fixed in the call. The motion check walks the same kind of table, so
 * table order decides the strings it compares.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/common/tiles/TileEnums.h"

namespace {

using namespace Veldane::Game::Common;

// Members must be unique in name and value and run without gaps from their first value: data files
// give them by number and pools are indexed by them, so a missing or doubled entry is a real fault.
template <typename E>
void ExpectDenseUniqueTable(int first, int count) {
    // E{} stands for the enum as a whole here: what comes back is the table of all its members,
    // not the entry of one value.
    const auto names = EnumNames(E{});
    // The size is asserted, not just expected, because the loop below reads names[i] up to count
    // and would run past the end of a shorter table.
    ASSERT_EQ(static_cast<int>(names.size()), count) << EnumTypeName(E{});
    std::set<std::string_view> seen;
    for (int i = 0; i < count; ++i) {
        // Entry i must hold first + i: with first 0 and count 4 the values have to be 0, 1, 2, 3
        // in that order. This rules out doubled values too, so the set is needed for names alone.
        EXPECT_EQ(static_cast<int>(names[i].value), first + i) << EnumTypeName(E{}) << " " << names[i].name;
        EXPECT_TRUE(seen.insert(names[i].name).second) << EnumTypeName(E{}) << " " << names[i].name;
    }
}

TEST(TileEnums, NameTablesCoverEveryValueOnce) {
    ExpectDenseUniqueTable<TileType>(0, 4);
    ExpectDenseUniqueTable<TileColor>(0, 8);
    ExpectDenseUniqueTable<JewelType>(0, 8);
    ExpectDenseUniqueTable<SpecialJewelType>(0, 19);
    ExpectDenseUniqueTable<SpecialJewelKind>(0, 6);
    ExpectDenseUniqueTable<SpecialBlockType>(0, 14);
    ExpectDenseUniqueTable<ElementType>(0, 6);
    ExpectDenseUniqueTable<ForwardElementType>(0, 5);
    ExpectDenseUniqueTable<CollectableType>(0, 3);
    ExpectDenseUniqueTable<GoldBarType>(0, 7);
    ExpectDenseUniqueTable<BoosterType>(0, 4);
    ExpectDenseUniqueTable<TileScoreType>(0, 4);
    ExpectDenseUniqueTable<AwardedSpecialJewelType>(0, 2);
    ExpectDenseUniqueTable<LimitType>(0, 2);
    ExpectDenseUniqueTable<LineDirection>(0, 2);
    ExpectDenseUniqueTable<IapItemKind>(0, 2);
}

TEST(TileEnums, ToStringGivesTheMemberNameOrTheNumber) {
    EXPECT_EQ(ToString(TileColor::Purple), "Purple");
    EXPECT_EQ(ToString(SpecialJewelType::YellowCrash), "YellowCrash");
    EXPECT_EQ(ToString(SpecialBlockType::SilverCoinBox), "SilverCoinBox");
    // 42 lies outside the 8 colours counted above, so there is no name to give and the number is
    // written instead.
    EXPECT_EQ(ToString(static_cast<TileColor>(42)), "42");
}

TEST(TileEnums, ColoursOfJewelTypes) {
    struct Case {
        SpecialJewelType type;
        TileColor color;
    };
    const Case cases[] = {
        {SpecialJewelType::BlueHorizontal, TileColor::Blue},
        {SpecialJewelType::YellowHorizontal, TileColor::Yellow},
        {SpecialJewelType::BlueVertical, TileColor::Blue},
        {SpecialJewelType::RedVertical, TileColor::Red},
        {SpecialJewelType::GreenCrash, TileColor::Green},
        {SpecialJewelType::YellowCrash, TileColor::Yellow},
        {SpecialJewelType::ColorBomb, TileColor::None},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorOfSpecialJewelType(c.type), c.color) << ToString(c.type);
    EXPECT_EQ(ColorOfJewelType(JewelType::BlueJewel), TileColor::Blue);
    EXPECT_EQ(ColorOfJewelType(JewelType::YellowJewel), TileColor::Yellow);
    // The type alone gives no colour for a random jewel.
    EXPECT_EQ(ColorOfJewelType(JewelType::RandomJewel), TileColor::None);
}

TEST(TileEnums, BlockMotionAndGoldBarShapes) {
    // Each list takes the names in table order with a space after each one, so the expected
    // strings end in a space. Comparing whole lists catches a member wrongly added as well as one
    // wrongly left out.
    std::string undroppable, unmovable;
    for (const auto& entry : EnumNames(SpecialBlockType{})) {
        if (IsUndroppableBlockType(entry.value)) undroppable += std::string(entry.name) + " ";
        if (IsUnmovableBlockType(entry.value)) unmovable += std::string(entry.name) + " ";
    }
    EXPECT_EQ(undroppable,
              "None WoodenBox1 WoodenBox2 Unbreakable LampOn LampOff SeaShellOn SeaShellOff SilverCoinBox ");
    // The two lists differ in both directions: None counts as undroppable but not as unmovable,
    // while the two crystals are unmovable and still fall.
    EXPECT_EQ(unmovable,
              "WoodenBox1 WoodenBox2 CrystalOn CrystalOff Unbreakable LampOn LampOff SeaShellOn SeaShellOff "
              "SilverCoinBox ");
    // Named columns x rows.
    EXPECT_EQ(GoldBarColumns(GoldBarType::Goldbar1x2), 1);
    EXPECT_EQ(GoldBarRows(GoldBarType::Goldbar1x2), 2);
    EXPECT_EQ(GoldBarColumns(GoldBarType::Goldbar3x2), 3);
    EXPECT_EQ(GoldBarRows(GoldBarType::Goldbar3x2), 2);
    EXPECT_EQ(GoldBarColumns(GoldBarType::Goldbar2x3), 2);
    EXPECT_EQ(GoldBarRows(GoldBarType::Goldbar2x3), 3);
    EXPECT_EQ(GoldBarColumns(GoldBarType::None), 0);
}

}  // namespace
