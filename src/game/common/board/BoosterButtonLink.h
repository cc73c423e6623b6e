#pragma once
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Game::Common {

// A booster button as the board sees it: which booster it arms, and where the new count shows.
class BoosterButtonLink {
public:
    virtual ~BoosterButtonLink() = default;
    virtual BoosterType GetBoosterType() const = 0;
    virtual void UpdateAmount(int amount) = 0;
};

}  // namespace Veldane::Game::Common
