#pragma once
#include "game/common/tiles/Jewel.h"

namespace Veldane::Game::Common {

// A jewel that clears the diamond of radius 2 around itself.
class CrashJewel final : public Jewel {
public:
    using Jewel::Jewel;

    void GetExplosionTiles(std::vector<Tile*>& out) const override;
    void ShowExplosionFx(FxPool& pool) override;
    std::string_view ClassName() const override { return "CrashJewel"; }

protected:
    void OnAwake() override;
};

}  // namespace Veldane::Game::Common
