#pragma once
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

// A plain jewel of one colour; the base of the special jewels.
class Jewel : public Tile {
public:
    explicit Jewel(const TileTemplateSettings& settings) : Tile(settings) { classBits |= kJewelClass; }

    bool hasExplosionRange() const override { return true; }
    void GetExplosionTiles(std::vector<Tile*>& out) const override;
    void ShowExplosionFx(FxPool& pool) override;
    std::string_view ClassName() const override { return "Jewel"; }

    bool IsNormalJewel() const { return !isSpecialJewel; }
    bool IsSpecialJewel() const { return isSpecialJewel; }

protected:
    void OnAwake() override;
    // The colour's jewel explosion at the tile.
    void ShowJewelExplosion(FxPool& pool) const;

    bool isSpecialJewel = false;
};

inline Jewel* AsJewel(Tile* tile) {
    return tile && (tile->classBits & Tile::kJewelClass) ? static_cast<Jewel*>(tile) : nullptr;
}
inline const Jewel* AsJewel(const Tile* tile) {
    return tile && (tile->classBits & Tile::kJewelClass) ? static_cast<const Jewel*>(tile) : nullptr;
}

}  // namespace Veldane::Game::Common
