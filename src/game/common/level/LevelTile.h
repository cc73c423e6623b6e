#pragma once
#include <span>
#include <string_view>

#include "engine/JsonClass.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Game::Common {

// The level record of one cell. While a level is played the board changes the layer fields in place:
// these records are the live state of honey, syrup, dust, ice and chains.
// An element without "$type" is a plain LevelTile and starts empty, like EmptyTile.
class LevelTile {
public:
    virtual ~LevelTile() = default;

    ElementType elementType = ElementType::None;
    ForwardElementType fwdElementType = ForwardElementType::None;
    TileColor jewelColor = TileColor::None;  // used by the kinds that take a colour
    GoldBarType goldBarType = GoldBarType::None;

    // Class name without namespace, as checker messages and dumps show it.
    virtual std::string_view TypeName() const { return "LevelTile"; }
    // A hole is no board cell: no piece, no background, tiles fall through it.
    virtual bool IsHole() const { return false; }

    template <typename V>
    void Fields(V& v) {
        v("elementType", elementType);
        v("fwdElementType", fwdElementType);
        v("jewelColor", jewelColor);
        v("goldBarType", goldBarType);
    }
};

class JewelTile final : public LevelTile {
public:
    JewelType type = JewelType::BlueJewel;

    std::string_view TypeName() const override { return "JewelTile"; }
    template <typename V>
    void Fields(V& v) {
        LevelTile::Fields(v);
        v("type", type);
    }
};

class SpecialJewelTile final : public LevelTile {
public:
    SpecialJewelType type = SpecialJewelType::BlueHorizontal;

    std::string_view TypeName() const override { return "SpecialJewelTile"; }
    template <typename V>
    void Fields(V& v) {
        LevelTile::Fields(v);
        v("type", type);
    }
};

class SpecialBlockTile final : public LevelTile {
public:
    SpecialBlockType type = SpecialBlockType::None;

    std::string_view TypeName() const override { return "SpecialBlockTile"; }
    template <typename V>
    void Fields(V& v) {
        LevelTile::Fields(v);
        v("type", type);
    }
};

class CollectableTile final : public LevelTile {
public:
    CollectableType type = CollectableType::None;

    std::string_view TypeName() const override { return "CollectableTile"; }
    template <typename V>
    void Fields(V& v) {
        LevelTile::Fields(v);
        v("type", type);
    }
};

// A board cell that starts without a piece; gravity fills it.
class EmptyTile final : public LevelTile {
public:
    std::string_view TypeName() const override { return "EmptyTile"; }
};

class HoleTile final : public LevelTile {
public:
    std::string_view TypeName() const override { return "HoleTile"; }
    bool IsHole() const override { return true; }
};

// The "$type" names of the cell kinds ("Veldane.Game.Common.JewelTile", ...).
std::span<const Engine::JsonClass<LevelTile>> JsonClasses(const LevelTile*);

}  // namespace Veldane::Game::Common
