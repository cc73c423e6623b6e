/*
 * Declares the jewel that clears a line, with its direction fixed by the template, and the casts
 * that recognise it by class bit.
 */
#pragma once
#include "game/common/tiles/Jewel.h"

namespace Veldane::Game::Common {

// A jewel that clears its whole row (Horizontal) or column (Vertical).
class LineJewel final : public Jewel {
public:
    LineJewel(const TileTemplateSettings& settings, LineDirection dir) : Jewel(settings), direction(dir) {
        // Added to the bit Jewel has set, so both AsJewel and AsLineJewel accept this tile.
        classBits |= kLineJewelClass;
    }

    LineDirection direction = LineDirection::Horizontal;  // template setting

    void GetExplosionTiles(std::vector<Tile*>& out) const override;
    void ShowExplosionFx(FxPool& pool) override;
    std::string_view ClassName() const override { return "LineJewel"; }

protected:
    void OnAwake() override;
};

inline LineJewel* AsLineJewel(Tile* tile) {
    // The static_cast checks nothing itself, so the bit test must come first; null gives null.
    return tile && (tile->classBits & Tile::kLineJewelClass) ? static_cast<LineJewel*>(tile) : nullptr;
}
inline const LineJewel* AsLineJewel(const Tile* tile) {
    return tile && (tile->classBits & Tile::kLineJewelClass) ? static_cast<const LineJewel*>(tile) : nullptr;
}

}  // namespace Veldane::Game::Common
