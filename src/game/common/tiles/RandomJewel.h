#pragma once
#include "game/common/tiles/Jewel.h"

namespace Veldane::Game::Common {

// A plain jewel that changes colour at the end of each turn.
class RandomJewel final : public Jewel {
public:
    using Jewel::Jewel;

    std::string_view ClassName() const override { return "RandomJewel"; }

    // Picks another of the level's colours; with no other colour left the jewel keeps its own.
    void SetRandomColor();
    // Shows the sprite "Random" + the colour's member name.
    void SetSpriteJewelColor();
};

}  // namespace Veldane::Game::Common
