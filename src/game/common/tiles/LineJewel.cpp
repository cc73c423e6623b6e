/*
 * Works out the full row or column a line jewel clears and layers its line effect over the plain
 * jewel explosion.
 */
#include "game/common/tiles/LineJewel.h"

#include "game/common/board/GameBoard.h"
#include "game/common/fx/FxPool.h"

namespace Veldane::Game::Common {

void LineJewel::OnAwake() {
    tileType = TileType::Jewel;
    isSpecialJewel = true;
}

void LineJewel::GetExplosionTiles(std::vector<Tile*>& out) const {
    if (!board) return;
    if (direction == LineDirection::Horizontal) {
        // With a width of 9 and y at 4 this adds (0, 4) to (8, 4), the jewel's own cell included.
        for (int i = 0; i < board->Width(); ++i) out.push_back(board->GetNewTile(i, y));
    } else {
        for (int j = 0; j < board->Height(); ++j) out.push_back(board->GetNewTile(x, j));
    }
}

void LineJewel::ShowExplosionFx(FxPool& pool) {
    ShowJewelExplosion(pool);
    FxPool::Spawn(pool.GetLineExplosionPool(direction, color), Position());
}

}  // namespace Veldane::Game::Common
