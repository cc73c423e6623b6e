// Stand-ins for what fish bombs do, so the turn cycle runs whole: a fish leaps at once to a random
// piece and strikes it after its flight time.
#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "game/common/BoardTrace.h"
#include "game/common/FishBomb.h"
#include "game/common/GameBoard.h"
#include "game/common/SpecialBlock.h"
#include "game/common/Tile.h"

namespace Veldane::Game::Common {

void GameBoard::AddFishData(Tile* tile, Engine::Vec2 pos, int fishKind, bool hasHoney) {
    fishDataList.push_back({tile, pos, fishKind, hasHoney});
}

// Only queues the launch and its sound; no flight begins in this call.
void GameBoard::StartCorFishProcess(Tile* tile, Engine::Vec2 pos, int fishType, bool hasHoney) {
    AddKeepSoundKey("FishBombFly");
    AddFishData(tile, pos, fishType, hasHoney);
}

// Carries one fish from launch to strike: it waits a frame, claims a target cell, waits out the
// flight, then hits whatever the cell holds.
Engine::Routine GameBoard::CorFishProcess(Tile* tile, Engine::Vec2 pos, int fishKind, bool hasHoney) {
    // The launching piece may be back in its pool by now; its cell is read at once.
    const int own = tile ? tile->GetTileIndex(level.width) : -1;
    co_await Engine::NextFrame{};
    // Matched by the decrement at the end, which every branch below reaches.
    ++fishMoveCount;
    // Counts the eligible cells, then walks to the one drawn. Both loops must apply the same
    // filters, or the draw would not fit the count. With cells 4, 9 and 12 eligible and a pick of
    // 1, cell 4 lowers pick to 0 and cell 9 is returned.
    auto pickTarget = [&]() {
        int count = 0;
        for (int i = 0; i < CellCount(); ++i) {
            const Tile* t = newTiles[static_cast<size_t>(i)];
            if (i == own || !t || dynamic_cast<const FishBomb*>(t)) continue;
            if (auto* b = dynamic_cast<const SpecialBlock*>(t); b && b->type == SpecialBlockType::Unbreakable)
                continue;
            // Cells already claimed by another fish are passed over.
            if (std::find(fishTargetIndexList.begin(), fishTargetIndexList.end(), i) !=
                fishTargetIndexList.end())
                continue;
            ++count;
        }
        if (count == 0) return -1;
        int pick = random().Range(count);
        for (int i = 0; i < CellCount(); ++i) {
            const Tile* t = newTiles[static_cast<size_t>(i)];
            if (i == own || !t || dynamic_cast<const FishBomb*>(t)) continue;
            if (auto* b = dynamic_cast<const SpecialBlock*>(t); b && b->type == SpecialBlockType::Unbreakable)
                continue;
            if (std::find(fishTargetIndexList.begin(), fishTargetIndexList.end(), i) !=
                fishTargetIndexList.end())
                continue;
            if (pick-- == 0) return i;
        }
        return -1;
    };
    int target = pickTarget();
    // Retries up to three times, 0.1 seconds apart, as the board may change meanwhile. If still
    // nothing is found, the fish falls back to its own cell, or strikes nothing when it was
    // launched without a piece.
    for (int tries = 0; target < 0 && tries < 3; ++tries) {
        co_await Engine::WaitSeconds{0.1f};
        target = pickTarget();
    }
    if (target < 0) target = own;
    if (target >= 0) {
        // Claimed before the flight wait, so a fish choosing during it picks elsewhere.
        fishTargetIndexList.push_back(target);
        const Engine::Vec2 to = GetTilePosition(target);
        const float distance = (to - pos).Length();
        // The flight lasts at least one second, however near the target.
        co_await Engine::WaitSeconds{std::max(1.0f, distance * tweenTimeDistanceRate)};
        const int x = target % level.width, y = target / level.width;
        // Read after the flight, because the piece on the cell may have changed since it was
        // picked.
        Tile* struck = newTiles[static_cast<size_t>(target)];
        switch (fishKind) {
            case FISH_VERTICAL:
                ExplodeSpecialAffectNoneTile(SpecialJewelKind::Vertical, x, y);
                break;
            case FISH_HORIZONTAL:
                ExplodeSpecialAffectNoneTile(SpecialJewelKind::Horizontal, x, y);
                break;
            case FISH_CROSSLINE:
                ExplodeSpecialAffectNoneTile(SpecialJewelKind::Vertical, x, y);
                ExplodeSpecialAffectNoneTile(SpecialJewelKind::Horizontal, x, y);
                break;
            case FISH_CRASH:
                ExplodeSpecialAffectNoneTile(SpecialJewelKind::Crash, x, y);
                break;
            default:
                // The cell may be empty or its piece inactive by now; the shake and vibration
                // happen regardless.
                if (struck && struck->IsActiveSelf()) ExplodeTile(struck, true, hasHoney, false, false);
                ShakeTiles();
                Vibrate(20);
                break;
        }
    }
    PlayKeepSounds();
    --fishMoveCount;
    // Only the last fish to finish starts gravity and releases the claims, so cells stay reserved
    // while others are still counted.
    if (fishMoveCount <= 0) {
        ApplyGravity();
        fishTargetIndexList.clear();
    }
}

}  // namespace Veldane::Game::Common
