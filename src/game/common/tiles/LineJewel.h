#pragma once
#include "game/common/tiles/Jewel.h"

namespace Veldane::Game::Common {

// A jewel that clears its whole row (Horizontal) or column (Vertical).
class LineJewel final : public Jewel {
public:
    LineJewel(const TileTemplateSettings& settings, LineDirection dir) : Jewel(settings), direction(dir) {}

    LineDirection direction = LineDirection::Horizontal;  // template setting

    void GetExplosionTiles(std::vector<Tile*>& out) const override;
    void ShowExplosionFx(FxPool& pool) override;
    std::string_view ClassName() const override { return "LineJewel"; }

protected:
    void OnAwake() override;
};

}  // namespace Veldane::Game::Common
