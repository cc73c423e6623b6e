#pragma once
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

// The colour bomb: no colour of its own; not a jewel.
class ColorBomb final : public Tile {
public:
    using Tile::Tile;

    bool hasExplosionRange() const override { return true; }
    void GetExplosionTiles(std::vector<Tile*>& out) const override;
    void ShowExplosionFx(FxPool& pool) override;
    std::string_view ClassName() const override { return "ColorBomb"; }

protected:
    void OnAwake() override { tileType = TileType::ColorBomb; }
};

}  // namespace Veldane::Game::Common
