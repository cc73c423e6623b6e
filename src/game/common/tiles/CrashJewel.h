/*
 * Declares the jewel with the diamond-shaped blast and the casts that recognise it behind a Tile
 * pointer by a class bit.
 */
#pragma once
#include "game/common/tiles/Jewel.h"

namespace Veldane::Game::Common {

// A jewel that clears the diamond of radius 2 around itself.
class CrashJewel final : public Jewel {
public:
    // Jewel's constructor has already set its own bit, so AsJewel accepts this tile too.
    explicit CrashJewel(const TileTemplateSettings& settings) : Jewel(settings) { classBits |= kCrashJewelClass; }

    void GetExplosionTiles(std::vector<Tile*>& out) const override;
    void ShowExplosionFx(FxPool& pool) override;
    std::string_view ClassName() const override { return "CrashJewel"; }

protected:
    void OnAwake() override;
};

inline CrashJewel* AsCrashJewel(Tile* tile) {
    // Null gives null; the bit must be tested before the unchecked static_cast.
    return tile && (tile->classBits & Tile::kCrashJewelClass) ? static_cast<CrashJewel*>(tile) : nullptr;
}
inline const CrashJewel* AsCrashJewel(const Tile* tile) {
    return tile && (tile->classBits & Tile::kCrashJewelClass) ? static_cast<const CrashJewel*>(tile) : nullptr;
}

}  // namespace Veldane::Game::Common
