#pragma once
#include "game/common/tiles/Jewel.h"

namespace Veldane::Game::Common {

// A plain jewel that changes colour at the end of each turn.
class RandomJewel final : public Jewel {
public:
    explicit RandomJewel(const TileTemplateSettings& settings) : Jewel(settings) {
        classBits |= kRandomJewelClass;
    }

    std::string_view ClassName() const override { return "RandomJewel"; }

    // Picks another of the level's colours; with no other colour left the jewel keeps its own.
    void SetRandomColor();
    // Shows the sprite "Random" + the colour's member name.
    void SetSpriteJewelColor();
};

inline RandomJewel* AsRandomJewel(Tile* tile) {
    return tile && (tile->classBits & Tile::kRandomJewelClass) ? static_cast<RandomJewel*>(tile) : nullptr;
}
inline const RandomJewel* AsRandomJewel(const Tile* tile) {
    return tile && (tile->classBits & Tile::kRandomJewelClass) ? static_cast<const RandomJewel*>(tile) : nullptr;
}

}  // namespace Veldane::Game::Common
