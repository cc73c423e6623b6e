#pragma once
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

// An anchor to bring down to the bottom of its column; nothing blasts it.
class Collectable final : public Tile {
public:
    Collectable(const TileTemplateSettings& settings, CollectableType collectableType)
        : Tile(settings), type(collectableType) {}

    CollectableType type = CollectableType::None;  // template setting

    bool hasExplosionRange() const override { return false; }
    void GetExplosionTiles(std::vector<Tile*>&) const override {}
    void ShowExplosionFx(FxPool&) override {}
    std::string_view ClassName() const override { return "Collectable"; }

protected:
    void OnAwake() override { tileType = TileType::Collectable; }
};

}  // namespace Veldane::Game::Common
