#pragma once
#include "game/common/tiles/Jewel.h"

namespace Veldane::Game::Common {

// A special jewel that sends a fish to a target; it blasts only its own cell and shows no effect
// of its own (the fish carries the show).
class FishBomb final : public Jewel {
public:
    explicit FishBomb(const TileTemplateSettings& settings) : Jewel(settings) { classBits |= kFishBombClass; }

    void ShowExplosionFx(FxPool&) override {}
    std::string_view ClassName() const override { return "FishBomb"; }

protected:
    void OnAwake() override {
        tileType = TileType::Jewel;
        isSpecialJewel = true;
    }
};

inline FishBomb* AsFishBomb(Tile* tile) {
    return tile && (tile->classBits & Tile::kFishBombClass) ? static_cast<FishBomb*>(tile) : nullptr;
}
inline const FishBomb* AsFishBomb(const Tile* tile) {
    return tile && (tile->classBits & Tile::kFishBombClass) ? static_cast<const FishBomb*>(tile) : nullptr;
}

}  // namespace Veldane::Game::Common
