/*
 * Gives the plain jewel its one-cell blast and its colour's explosion, which special jewels can
 * reuse.
 */
#include "game/common/tiles/Jewel.h"

#include "game/common/board/GameBoard.h"
#include "game/common/fx/FxPool.h"

namespace Veldane::Game::Common {

void Jewel::OnAwake() {
    tileType = TileType::Jewel;
    isSpecialJewel = false;
}

void Jewel::GetExplosionTiles(std::vector<Tile*>& out) const {
    if (board) out.push_back(board->GetNewTile(x, y));
}

// Kept apart from ShowExplosionFx so that LineJewel can play it before its own line effect.
void Jewel::ShowJewelExplosion(FxPool& pool) const { FxPool::Spawn(pool.GetCandyExplosionPool(color), Position()); }

void Jewel::ShowExplosionFx(FxPool& pool) { ShowJewelExplosion(pool); }

}  // namespace Veldane::Game::Common
