#pragma once
#include <string>

#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

// A block in a cell: barrel, box, crystal, lamp, shell, coin box or unbreakable block.
class SpecialBlock : public Tile {
public:
    SpecialBlock(const TileTemplateSettings& settings, SpecialBlockType blockType)
        : Tile(settings), type(blockType) {
        classBits |= kSpecialBlockClass;
    }

    SpecialBlockType type = SpecialBlockType::None;  // template setting
    bool isLastChanged = false;                      // a crystal switched on this turn

    bool hasExplosionRange() const override { return false; }
    void GetExplosionTiles(std::vector<Tile*>&) const override {}
    void ShowExplosionFx(FxPool& pool) override;
    std::string_view ClassName() const override { return "SpecialBlock"; }

    // Shows the colour's member name followed by `stem` ("RedBarrel") for a real colour, else the
    // template's own sprite; a pooled block never keeps the colour of its last use.
    void ShowColorSprite(TileColor spriteColor, const char* stem);

    // Boxes, crystals, the unbreakable block, lamps, shells and coin boxes cannot be swapped.
    bool IsUnmovable() const;
    // Only barrels, oranges and crystals fall.
    bool IsUndroppable() const;

protected:
    void OnAwake() override;

private:
    std::string defaultSprite;
};

inline SpecialBlock* AsSpecialBlock(Tile* tile) {
    return tile && (tile->classBits & Tile::kSpecialBlockClass) ? static_cast<SpecialBlock*>(tile) : nullptr;
}
inline const SpecialBlock* AsSpecialBlock(const Tile* tile) {
    return tile && (tile->classBits & Tile::kSpecialBlockClass) ? static_cast<const SpecialBlock*>(tile) : nullptr;
}

}  // namespace Veldane::Game::Common
