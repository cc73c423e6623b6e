/*
 * Sets up a plain jewel and, when it explodes, reports its cell and spawns its colour's effect.
 */
#include "game/common/Jewel.h"

#include "game/common/FxPool.h"
#include "game/common/GameBoard.h"

namespace Veldane::Game::Common {

void Jewel::OnAwake() {
    tileType = TileType::Jewel;
    isSpecialJewel = false;
}

void Jewel::GetExplosionTiles(std::vector<Tile*>& out) const {
    // Without a board nothing is added; tiles already in the list stay.
    if (board) out.push_back(board->GetNewTile(x, y));
}

void Jewel::ShowJewelExplosion(FxPool& pool) const { FxPool::Spawn(pool.GetCandyExplosionPool(color), Position()); }

void Jewel::ShowExplosionFx(FxPool& pool) { ShowJewelExplosion(pool); }

}  // namespace Veldane::Game::Common
