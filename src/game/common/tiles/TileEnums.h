/*
 * Gives the board model its vocabulary: int-backed scoped enumerations, a name table for each, and
 * small constexpr functions that answer questions from a member's numeric value. Each enumeration
 * has two overloads, EnumNames and EnumTypeName, which take a value only to select the overload by
 * its type; ToString accepts the types that meet Engine::NamedEnum. The helpers at the end work by
 * ranges, remainders and table positions, so they depend on the order and grouping of the members
 * above. Nothing here holds mutable state, and no call has to come before another.
 */
#pragma once
// The board model's enumerations. Their numeric values are fixed: data files may give them as numbers,
// and pools and effect tables are indexed by them.
#include <span>
#include <string>
#include <string_view>

#include "engine/JsonEnum.h"

namespace Veldane::Game::Common {

// Kind group of a piece.
enum class TileType : int { Jewel = 0, SpecialBlock = 1, Collectable = 2, ColorBomb = 3 };
// The array length is deduced, so the compiler does not notice a member left out: whoever adds one
// to the enumeration must add its row by hand. Being inline, the table is one object shared by all
// translation units that include it.
inline constexpr Engine::EnumName<TileType> kTileTypeNames[] = {
    {TileType::Jewel, "Jewel"},
    {TileType::SpecialBlock, "SpecialBlock"},
    {TileType::Collectable, "Collectable"},
    {TileType::ColorBomb, "ColorBomb"},
};
// The parameter is unnamed because only its type counts; any TileType value selects this overload.
// It stands in the enumeration's own namespace, where argument-dependent lookup finds it from
// generic code in another namespace.
constexpr std::span<const Engine::EnumName<TileType>> EnumNames(TileType) {
    // The span takes its length from the array and copies nothing. The table has static storage,
    // so a caller may keep the span for as long as it likes.
    return kTileTypeNames;
}
// The name is spelled out by hand, so renaming the enumeration means changing this text too. The
// view refers to a string literal and never dangles.
constexpr std::string_view EnumTypeName(TileType) {
    return "TileType";
}

// Colour of a piece; Random asks for a random available colour.
enum class TileColor : int {
    // Zero is the colourless value, so a value-initialised TileColor is None and not a real
    // colour. The colour helpers below return it for input that has no colour.
    None = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Purple = 4,
    Red = 5,
    // Lies just past the six real colours. A loop over real colours runs from 1 to 6 and must stop
    // before this value.
    Yellow = 6,
    Random = 7
};
inline constexpr Engine::EnumName<TileColor> kTileColorNames[] = {
    {TileColor::None, "None"},     {TileColor::Blue, "Blue"},     {TileColor::Green, "Green"},
    {TileColor::Cyan, "Cyan"},     {TileColor::Purple, "Purple"}, {TileColor::Red, "Red"},
    {TileColor::Yellow, "Yellow"}, {TileColor::Random, "Random"},
};
constexpr std::span<const Engine::EnumName<TileColor>> EnumNames(TileColor) {
    return kTileColorNames;
}
constexpr std::string_view EnumTypeName(TileColor) {
    return "TileColor";
}

// Jewel of a level cell; 0..5 are the plain jewels of colour value + 1.
enum class JewelType : int {
    // The six colours keep the order of TileColor but start at 0 rather than 1, so a direct cast
    // between the two types is off by one: BlueJewel cast to TileColor would be None.
    // ColorOfJewelType adds the missing one.
    BlueJewel = 0,
    GreenJewel = 1,
    CyanJewel = 2,
    PurpleJewel = 3,
    RedJewel = 4,
    YellowJewel = 5,
    // The two random kinds must stay after the plain jewels, since ColorOfJewelType tells them
    // apart only by being above 5.
    RandomJewel = 6,
    RandomLevelJewel = 7
};
inline constexpr Engine::EnumName<JewelType> kJewelTypeNames[] = {
    {JewelType::BlueJewel, "BlueJewel"},     {JewelType::GreenJewel, "GreenJewel"},
    {JewelType::CyanJewel, "CyanJewel"},     {JewelType::PurpleJewel, "PurpleJewel"},
    {JewelType::RedJewel, "RedJewel"},       {JewelType::YellowJewel, "YellowJewel"},
    {JewelType::RandomJewel, "RandomJewel"}, {JewelType::RandomLevelJewel, "RandomLevelJewel"},
};
constexpr std::span<const Engine::EnumName<JewelType>> EnumNames(JewelType) {
    return kJewelTypeNames;
}
constexpr std::string_view EnumTypeName(JewelType) {
    return "JewelType";
}

// Special jewel of a level cell: 0..5 horizontal line, 6..11 vertical line, 12..17 crash, each of
// colour (value mod 6) + 1; 18 the color bomb.
enum class SpecialJewelType : int {
    // Within each run of six the colours come in TileColor order. A colour inserted into one run
    // alone would shift all later members and break the remainder in ColorOfSpecialJewelType.
    BlueHorizontal = 0,
    GreenHorizontal = 1,
    CyanHorizontal = 2,
    PurpleHorizontal = 3,
    RedHorizontal = 4,
    YellowHorizontal = 5,
    BlueVertical = 6,
    GreenVertical = 7,
    CyanVertical = 8,
    PurpleVertical = 9,
    RedVertical = 10,
    YellowVertical = 11,
    BlueCrash = 12,
    GreenCrash = 13,
    CyanCrash = 14,
    PurpleCrash = 15,
    RedCrash = 16,
    YellowCrash = 17,
    // The remainder rule must not reach this member: 18 % 6 + 1 is 1, which would make the bomb
    // Blue.
    ColorBomb = 18
};
inline constexpr Engine::EnumName<SpecialJewelType> kSpecialJewelTypeNames[] = {
    {SpecialJewelType::BlueHorizontal, "BlueHorizontal"},
    {SpecialJewelType::GreenHorizontal, "GreenHorizontal"},
    {SpecialJewelType::CyanHorizontal, "CyanHorizontal"},
    {SpecialJewelType::PurpleHorizontal, "PurpleHorizontal"},
    {SpecialJewelType::RedHorizontal, "RedHorizontal"},
    {SpecialJewelType::YellowHorizontal, "YellowHorizontal"},
    {SpecialJewelType::BlueVertical, "BlueVertical"},
    {SpecialJewelType::GreenVertical, "GreenVertical"},
    {SpecialJewelType::CyanVertical, "CyanVertical"},
    {SpecialJewelType::PurpleVertical, "PurpleVertical"},
    {SpecialJewelType::RedVertical, "RedVertical"},
    {SpecialJewelType::YellowVertical, "YellowVertical"},
    {SpecialJewelType::BlueCrash, "BlueCrash"},
    {SpecialJewelType::GreenCrash, "GreenCrash"},
    {SpecialJewelType::CyanCrash, "CyanCrash"},
    {SpecialJewelType::PurpleCrash, "PurpleCrash"},
    {SpecialJewelType::RedCrash, "RedCrash"},
    {SpecialJewelType::YellowCrash, "YellowCrash"},
    {SpecialJewelType::ColorBomb, "ColorBomb"},
};
constexpr std::span<const Engine::EnumName<SpecialJewelType>> EnumNames(SpecialJewelType) {
    return kSpecialJewelTypeNames;
}
constexpr std::string_view EnumTypeName(SpecialJewelType) {
    return "SpecialJewelType";
}

// What a match earns.
enum class SpecialJewelKind : int {
    None = 0,
    // Vertical comes before Horizontal here, while LineDirection and the runs of SpecialJewelType
    // put Horizontal first. Convert between them by naming the members, not by casting.
    Vertical = 1,
    Horizontal = 2,
    Crash = 3,
    ColorBomb = 4,
    FishBomb = 5
};
inline constexpr Engine::EnumName<SpecialJewelKind> kSpecialJewelKindNames[] = {
    {SpecialJewelKind::None, "None"},
    {SpecialJewelKind::Vertical, "Vertical"},
    {SpecialJewelKind::Horizontal, "Horizontal"},
    {SpecialJewelKind::Crash, "Crash"},
    {SpecialJewelKind::ColorBomb, "ColorBomb"},
    {SpecialJewelKind::FishBomb, "FishBomb"},
};
constexpr std::span<const Engine::EnumName<SpecialJewelKind>> EnumNames(SpecialJewelKind) {
    return kSpecialJewelKindNames;
}
constexpr std::string_view EnumTypeName(SpecialJewelKind) {
    return "SpecialJewelKind";
}

// Block in a cell.
enum class SpecialBlockType : int {
    None = 0,
    Barrel1 = 1,
    Barrel2 = 2,
    Orange = 3,
    // From here to SilverCoinBox the members form the unbroken range that IsUnmovableBlockType
    // tests. The barrels and the orange stay below it.
    WoodenBox1 = 4,
    WoodenBox2 = 5,
    CrystalOn = 6,
    CrystalOff = 7,
    Unbreakable = 8,
    LampOn = 9,
    LampOff = 10,
    SeaShellOn = 11,
    SeaShellOff = 12,
    SilverCoinBox = 13
};
inline constexpr Engine::EnumName<SpecialBlockType> kSpecialBlockTypeNames[] = {
    {SpecialBlockType::None, "None"},
    {SpecialBlockType::Barrel1, "Barrel1"},
    {SpecialBlockType::Barrel2, "Barrel2"},
    {SpecialBlockType::Orange, "Orange"},
    {SpecialBlockType::WoodenBox1, "WoodenBox1"},
    {SpecialBlockType::WoodenBox2, "WoodenBox2"},
    {SpecialBlockType::CrystalOn, "CrystalOn"},
    {SpecialBlockType::CrystalOff, "CrystalOff"},
    {SpecialBlockType::Unbreakable, "Unbreakable"},
    {SpecialBlockType::LampOn, "LampOn"},
    {SpecialBlockType::LampOff, "LampOff"},
    {SpecialBlockType::SeaShellOn, "SeaShellOn"},
    {SpecialBlockType::SeaShellOff, "SeaShellOff"},
    {SpecialBlockType::SilverCoinBox, "SilverCoinBox"},
};
constexpr std::span<const Engine::EnumName<SpecialBlockType>> EnumNames(SpecialBlockType) {
    return kSpecialBlockTypeNames;
}
constexpr std::string_view EnumTypeName(SpecialBlockType) {
    return "SpecialBlockType";
}

// Layer on the cell itself.
enum class ElementType : int { None = 0, Honey = 1, Syrup1 = 2, Syrup2 = 3, Dust1 = 4, Dust2 = 5 };
inline constexpr Engine::EnumName<ElementType> kElementTypeNames[] = {
    {ElementType::None, "None"},     {ElementType::Honey, "Honey"}, {ElementType::Syrup1, "Syrup1"},
    {ElementType::Syrup2, "Syrup2"}, {ElementType::Dust1, "Dust1"}, {ElementType::Dust2, "Dust2"},
};
constexpr std::span<const Engine::EnumName<ElementType>> EnumNames(ElementType) {
    return kElementTypeNames;
}
constexpr std::string_view EnumTypeName(ElementType) {
    return "ElementType";
}

// Layer in front of the piece.
enum class ForwardElementType : int { None = 0, Ice1 = 1, Ice2 = 2, Chain1 = 3, Chain2 = 4 };
inline constexpr Engine::EnumName<ForwardElementType> kForwardElementTypeNames[] = {
    {ForwardElementType::None, "None"},     {ForwardElementType::Ice1, "Ice1"},
    {ForwardElementType::Ice2, "Ice2"},     {ForwardElementType::Chain1, "Chain1"},
    {ForwardElementType::Chain2, "Chain2"},
};
constexpr std::span<const Engine::EnumName<ForwardElementType>> EnumNames(ForwardElementType) {
    return kForwardElementTypeNames;
}
constexpr std::string_view EnumTypeName(ForwardElementType) {
    return "ForwardElementType";
}

// Piece brought to the bottom of the board.
enum class CollectableType : int { None = 0, Anchor1 = 1, Anchor2 = 2 };
inline constexpr Engine::EnumName<CollectableType> kCollectableTypeNames[] = {
    {CollectableType::None, "None"},
    {CollectableType::Anchor1, "Anchor1"},
    {CollectableType::Anchor2, "Anchor2"},
};
constexpr std::span<const Engine::EnumName<CollectableType>> EnumNames(CollectableType) {
    return kCollectableTypeNames;
}
constexpr std::string_view EnumTypeName(CollectableType) {
    return "CollectableType";
}

// Gold bar shape, named columns x rows.
enum class GoldBarType : int {
    // The values from here on index the tables in GoldBarColumns and GoldBarRows, so a new shape
    // needs an entry in both and a higher bound in both checks.
    None = 0,
    Goldbar1x2 = 1,
    Goldbar2x1 = 2,
    Goldbar2x2 = 3,
    Goldbar2x3 = 4,
    Goldbar3x2 = 5,
    Goldbar3x3 = 6
};
inline constexpr Engine::EnumName<GoldBarType> kGoldBarTypeNames[] = {
    {GoldBarType::None, "None"},
    {GoldBarType::Goldbar1x2, "Goldbar1x2"},
    {GoldBarType::Goldbar2x1, "Goldbar2x1"},
    {GoldBarType::Goldbar2x2, "Goldbar2x2"},
    {GoldBarType::Goldbar2x3, "Goldbar2x3"},
    {GoldBarType::Goldbar3x2, "Goldbar3x2"},
    {GoldBarType::Goldbar3x3, "Goldbar3x3"},
};
constexpr std::span<const Engine::EnumName<GoldBarType>> EnumNames(GoldBarType) {
    return kGoldBarTypeNames;
}
constexpr std::string_view EnumTypeName(GoldBarType) {
    return "GoldBarType";
}

// In-level booster.
enum class BoosterType : int { Lollipop = 0, Bomb = 1, Switch = 2, ColorBomb = 3 };
// There is no None member: a zero-initialised BoosterType is Lollipop, so the absence of a booster
// has to be kept some other way.
inline constexpr Engine::EnumName<BoosterType> kBoosterTypeNames[] = {
    {BoosterType::Lollipop, "Lollipop"},
    {BoosterType::Bomb, "Bomb"},
    {BoosterType::Switch, "Switch"},
    {BoosterType::ColorBomb, "ColorBomb"},
};
constexpr std::span<const Engine::EnumName<BoosterType>> EnumNames(BoosterType) {
    return kBoosterTypeNames;
}
constexpr std::string_view EnumTypeName(BoosterType) {
    return "BoosterType";
}

// Score group of a destroyed piece.
enum class TileScoreType : int { NormalCandy = 0, SpecialCandy = 1, SpecialBlock = 2, Collectable = 3 };
// These numbers do not match TileType, where SpecialBlock is 1 and Collectable 2; a cast from one
// to the other would land in the wrong group.
inline constexpr Engine::EnumName<TileScoreType> kTileScoreTypeNames[] = {
    {TileScoreType::NormalCandy, "NormalCandy"},
    {TileScoreType::SpecialCandy, "SpecialCandy"},
    {TileScoreType::SpecialBlock, "SpecialBlock"},
    {TileScoreType::Collectable, "Collectable"},
};
constexpr std::span<const Engine::EnumName<TileScoreType>> EnumNames(TileScoreType) {
    return kTileScoreTypeNames;
}
constexpr std::string_view EnumTypeName(TileScoreType) {
    return "TileScoreType";
}

// Special jewels made from left-over moves after a win.
enum class AwardedSpecialJewelType : int { Line = 0, Crash = 1 };
// Crash is 1 here but 3 in SpecialJewelKind, where 1 means Vertical, so the two cannot be cast
// into each other.
inline constexpr Engine::EnumName<AwardedSpecialJewelType> kAwardedSpecialJewelTypeNames[] = {
    {AwardedSpecialJewelType::Line, "Line"},
    {AwardedSpecialJewelType::Crash, "Crash"},
};
constexpr std::span<const Engine::EnumName<AwardedSpecialJewelType>> EnumNames(AwardedSpecialJewelType) {
    return kAwardedSpecialJewelTypeNames;
}
constexpr std::string_view EnumTypeName(AwardedSpecialJewelType) {
    return "AwardedSpecialJewelType";
}

// How a level limits play; both count moves.
enum class LimitType : int { Moves = 0, Time = 1 };
inline constexpr Engine::EnumName<LimitType> kLimitTypeNames[] = {
    {LimitType::Moves, "Moves"},
    {LimitType::Time, "Time"},
};
constexpr std::span<const Engine::EnumName<LimitType>> EnumNames(LimitType) {
    return kLimitTypeNames;
}
constexpr std::string_view EnumTypeName(LimitType) {
    return "LimitType";
}

// Direction a line jewel clears.
enum class LineDirection : int { Horizontal = 0, Vertical = 1 };
// The values agree with the run number of a line jewel in SpecialJewelType: GreenHorizontal is 1 /
// 6 = 0 and GreenVertical is 7 / 6 = 1.
inline constexpr Engine::EnumName<LineDirection> kLineDirectionNames[] = {
    {LineDirection::Horizontal, "Horizontal"},
    {LineDirection::Vertical, "Vertical"},
};
constexpr std::span<const Engine::EnumName<LineDirection>> EnumNames(LineDirection) {
    return kLineDirectionNames;
}
constexpr std::string_view EnumTypeName(LineDirection) {
    return "LineDirection";
}

// Kind of a shop item.
enum class IapItemKind : int { Pack = 0, Gold = 1 };
inline constexpr Engine::EnumName<IapItemKind> kIapItemKindNames[] = {
    {IapItemKind::Pack, "Pack"},
    {IapItemKind::Gold, "Gold"},
};
constexpr std::span<const Engine::EnumName<IapItemKind>> EnumNames(IapItemKind) {
    return kIapItemKindNames;
}
constexpr std::string_view EnumTypeName(IapItemKind) {
    return "IapItemKind";
}

// Member name, or the number for a value outside the enumeration (dumps, messages).
template <Engine::NamedEnum E>
std::string ToString(E value) {
    return Engine::EnumToString(value);
}

// Colour of a plain jewel type (0..5); None for the random kinds.
constexpr TileColor ColorOfJewelType(JewelType type) {
    const int v = static_cast<int>(type);
    // RedJewel is 4 and gives 5, Red; RandomJewel is 6 and fails the check. The highest result is
    // 6, so TileColor::Random never comes out of here, and a number outside the enumeration gives
    // None.
    return v >= 0 && v <= 5 ? static_cast<TileColor>(v + 1) : TileColor::None;
}

// Colour of a line or crash jewel type (0..17); None for the color bomb.
constexpr TileColor ColorOfSpecialJewelType(SpecialJewelType type) {
    const int v = static_cast<int>(type);
    // PurpleVertical is 9: 9 % 6 = 3, plus 1 is 4, Purple. YellowCrash is 17: 17 % 6 = 5, plus 1
    // is 6, Yellow. The lower bound matters because the remainder of a negative number is negative
    // in C++: -2 would give -1, which is no colour.
    return v >= 0 && v <= 17 ? static_cast<TileColor>(v % 6 + 1) : TileColor::None;
}

// A block the player cannot select or swap.
constexpr bool IsUnmovableBlockType(SpecialBlockType type) {
    const int v = static_cast<int>(type);
    // None, both barrels and Orange are below 4 and so stay movable. A block added after
    // SilverCoinBox would count as movable until the upper bound is raised.
    return v >= 4 && v <= 13;
}

// A block gravity never moves; only barrels, oranges and crystals fall.
constexpr bool IsUndroppableBlockType(SpecialBlockType type) {
    // This is not the same question as IsUnmovableBlockType: a crystal cannot be swapped yet does
    // fall, so it gets true there and false here.
    switch (type) {
        case SpecialBlockType::Barrel1:
        case SpecialBlockType::Barrel2:
        case SpecialBlockType::Orange:
        case SpecialBlockType::CrystalOn:
        case SpecialBlockType::CrystalOff:
            return false;
        // None ends up here as well, so true alone does not tell a fixed block from no block. A
        // newly added block also stays put until it is given a case above.
        default:
            return true;
    }
}

// Columns covered by a gold bar (0 for None).
constexpr int GoldBarColumns(GoldBarType type) {
    // The position is the enumeration value: Goldbar2x3 is 4, so columns[4] = 2 here and rows[4] =
    // 3 in GoldBarRows, a bar of 6 cells.
    constexpr int columns[] = {0, 1, 2, 2, 2, 3, 3};
    const int v = static_cast<int>(type);
    // The bound is the last index of the seven entries. It keeps a number cast from outside the
    // enumeration from reading past the table; such a value covers 0 columns, as None does.
    return v >= 0 && v <= 6 ? columns[v] : 0;
}

// Rows covered by a gold bar (0 for None).
constexpr int GoldBarRows(GoldBarType type) {
    // Must stay in step with the columns table, entry by entry. Turned shapes mirror each other:
    // Goldbar1x2 has 1 column and 2 rows, Goldbar2x1 has 2 and 1.
    constexpr int rows[] = {0, 2, 1, 2, 3, 2, 3};
    const int v = static_cast<int>(type);
    return v >= 0 && v <= 6 ? rows[v] : 0;
}

}  // namespace Veldane::Game::Common
