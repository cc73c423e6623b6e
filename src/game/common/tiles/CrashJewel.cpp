#include "game/common/tiles/CrashJewel.h"

#include "game/common/board/GameBoard.h"
#include "game/common/fx/FxPool.h"

namespace Veldane::Game::Common {

namespace {
// Row by row from the top, so effects and scores run in reading order.
constexpr int kDiamond[13][2] = {{0, -2}, {-1, -1}, {0, -1}, {1, -1}, {-2, 0}, {-1, 0}, {0, 0},
                                 {1, 0},  {2, 0},   {-1, 1}, {0, 1},  {1, 1},  {0, 2}};
}  // namespace

void CrashJewel::OnAwake() {
    tileType = TileType::Jewel;
    isSpecialJewel = true;
}

void CrashJewel::GetExplosionTiles(std::vector<Tile*>& out) const {
    if (!board) return;
    for (const auto& d : kDiamond) out.push_back(board->GetNewTile(x + d[0], y + d[1]));
}

void CrashJewel::ShowExplosionFx(FxPool& pool) { FxPool::Spawn(pool.crashJewelExplosion, Position()); }

}  // namespace Veldane::Game::Common
