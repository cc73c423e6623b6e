/*
 * Limits the colour bomb's own blast to its cell, with nothing added when it has no board, and
 * spawns its effect there.
 */
#include "game/common/tiles/ColorBomb.h"

#include "game/common/board/GameBoard.h"
#include "game/common/fx/FxPool.h"

namespace Veldane::Game::Common {

void ColorBomb::GetExplosionTiles(std::vector<Tile*>& out) const {
    if (board) out.push_back(board->GetNewTile(x, y));
}

void ColorBomb::ShowExplosionFx(FxPool& pool) { FxPool::Spawn(pool.colorBombExplosion, Position()); }

}  // namespace Veldane::Game::Common
