// What follows a settled board: the turn's end, the once-per-move changes of the board's own
// pieces (random jewels, crystals, sea shells), anchors leaving at the bottom, and the clean-up
// after a win. The post-settle decision itself closes the gravity routine (GameBoardGravity.cpp).
#include "engine/World.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/board/TurnHost.h"
#include "game/common/fx/FxPool.h"
#include "game/common/tiles/Collectable.h"
#include "game/common/tiles/RandomJewel.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {
// A missing record counts as free of ice, and so does a cell under another kind of forward layer:
// only Ice1 and Ice2 keep a random jewel from changing.
bool IsIced(const LevelTile* record) {
    return record && (record->fwdElementType == ForwardElementType::Ice1 ||
                      record->fwdElementType == ForwardElementType::Ice2);
}
}  // namespace

// Polls once a frame until gravityIndex is down to zero, then ends the turn. The handle is cleared
// last, so completeMatchAsync stays set while HandleCompleteMatch runs.
Engine::Routine GameBoard::CompleteMatchAsync() {
    while (gravityIndex > 0) co_await Engine::NextFrame{};
    HandleCompleteMatch();
    completeMatchAsync = {};
}

void GameBoard::HandleCompleteMatch() {
    // A count of exactly one passes here, so a direct caller may end the turn with one gravity
    // pass still counted; two or more leave the turn open.
    if (gravityIndex > 1) return;
    isDoneOnEndTurn = false;
    if (suggestedMatchRoutine) {
        StopRoutine(suggestedMatchRoutine);
        suggestedMatchRoutine = {};
    }
    if (trace) trace->OnTurnEnd(currentLimit, gameState.score);
    // The finished game is tested before currentlyAwarding, so every settle after a win starts the
    // award pass again until it finds no special piece left to set off.
    if (isGameFinished) {
        StartRoutine(OnAwardAsync());
        return;
    }
    // Leaving here keeps input locked and the hint routine stopped while awards are still running.
    if (currentlyAwarding) return;
    consecutiveCascades = 0;
    if (turnHost) {
        turnHost->CheckEndGame();
        if (turnHost->gameFinished()) return;  // input stays locked
    }
    inputLocked = false;
    suggestedMatchRoutine = StartRoutine(HighlightRandomMatchAsync());
}

Engine::Routine GameBoard::OnAwardAsync() {
    consecutiveCascades = 0;
    bool exploded = false;
    // Cells are read live, so a special that an earlier explosion in this loop removed or hid is
    // passed over instead of being set off twice.
    for (size_t i = 0; i < newTiles.size(); ++i) {
        Tile* t = newTiles[i];
        if (!t || !t->IsActiveSelf()) continue;
        const SpecialJewelKind kind = KindOf(t);
        const bool special = t->tileType == TileType::ColorBomb ||
                             (t->tileType == TileType::Jewel && kind != SpecialJewelKind::None);
        if (!special) continue;
        ExplodeTile(t, false, false, false, kind == SpecialJewelKind::FishBomb);
        PlayKeepSounds();
        exploded = true;
    }
    co_await Engine::NextFrame{};
    if (exploded) {
        // The popup is not opened in a pass that exploded something. If neither branch applies, a
        // colour bomb or a gravity pass is still at work, and the ApplyGravity closing the
        // colour-bomb sequence carries the turn on.
        if (!gravityRoutine) ApplyGravity();
    } else if (runningColorbombCount <= 0 && !gravityRoutine) {
        ResetSkipAward();  // the popup always opens at normal speed
        if (turnHost) turnHost->StartOpenWinPopup();
    }
}

bool GameBoard::CheckCollectables() {
    const int w = level.width, h = level.height;
    tileScratch.clear();
    for (int x = 0; x < w; ++x) {
        // Each column is searched upwards from its last row to the first piece. With the bottom
        // cell empty and an anchor one row up, the anchor still leaves; with a jewel below it, it
        // stays. At most one anchor per column goes in a call.
        for (int y = h - 1; y >= 0; --y) {
            Tile* t = newTiles[static_cast<size_t>(x + y * w)];
            if (!t) continue;  // empty and hole cells are passed
            if (t->tileType == TileType::Collectable) {
                tileScratch.push_back(t);
                newTiles[static_cast<size_t>(x + y * w)] = nullptr;
            }
            break;
        }
    }
    if (tileScratch.empty()) return false;
    for (Tile* t : tileScratch) {
        auto* collectable = static_cast<Collectable*>(t);
        // The index comes from the piece itself, as its cell in newTiles was emptied during the
        // scan.
        const int index = t->GetTileIndex(w);
        PickCollectableMission(collectable->type, index);
        if (fxPool && EffectsShown()) FxPool::Spawn(fxPool->collectableExplosion, t->Position());
        PlaySound("CommonMissionGet");
        ReturnTile(*t);
        for (size_t i = 0; i < collectables.size(); ++i) {
            if (collectables[i] == t) {
                collectables.erase(collectables.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    tileScratch.clear();
    return true;
}

void GameBoard::TakeOffCrystals() {
    bool anyOff = false;
    for (size_t i = 0; i < newTiles.size(); ++i) {
        auto* block = AsSpecialBlock(newTiles[i]);
        if (!block) continue;
        // A crystal with isLastChanged set is spared once: this pass only clears the flag, and the
        // next one turns it off unless the flag was set again in between.
        if (block->type == SpecialBlockType::CrystalOn && !block->isLastChanged) {
            ReplaceBlock(block, SpecialBlockType::CrystalOff, false);
            anyOff = true;
            // The cell is read again because the replacement may be another object; the old block
            // pointer is not used after ReplaceBlock.
            if (auto* now = AsSpecialBlock(newTiles[i])) now->isLastChanged = false;
            continue;
        }
        block->isLastChanged = false;
    }
    if (anyOff) PlaySound("CrystalOff");
    endTurnCrystalsOff = 0;
    // Counts all dark crystals on the board, including those that were dark before this call.
    for (Tile* t : newTiles)
        if (auto* b = AsSpecialBlock(t);
            b && b->type == SpecialBlockType::CrystalOff)
            ++endTurnCrystalsOff;
}

void GameBoard::ChangeSeaShell() {
    bool anyChanged = false;
    endTurnShellsSwitched = 0;
    for (size_t i = 0; i < newTiles.size(); ++i) {
        auto* block = AsSpecialBlock(newTiles[i]);
        if (!block) continue;
        if (block->type == SpecialBlockType::SeaShellOn) {
            ReplaceBlock(block, SpecialBlockType::SeaShellOff, true);
            anyChanged = true;
            // The two cases exclude each other and each cell is visited once, so a shell switched
            // here is not switched straight back.
            ++endTurnShellsSwitched;
        } else if (block->type == SpecialBlockType::SeaShellOff) {
            ReplaceBlock(block, SpecialBlockType::SeaShellOn, true);
            anyChanged = true;
            ++endTurnShellsSwitched;
        }
    }
    if (anyChanged) PlaySound("SeashellOnOff");
}

Engine::Routine GameBoard::ChangeRandomJewel() {
    consecutiveCascades = 0;
    endTurnRandomJewels = 0;
    bool any = false;
    for (size_t i = 0; i < newTiles.size(); ++i) {
        auto* jewel = AsRandomJewel(newTiles[i]);
        if (!jewel || IsIced(level.tiles[i].get())) continue;
        if (fxPool && EffectsShown()) FxPool::Spawn(fxPool->randomJewelParticle, jewel->Position());
        any = true;
    }
    if (!any) co_return;
    co_await Engine::WaitSeconds{sstvtConst.randomJewelChangeDelay};
    int changed = 0;
    // The board is scanned afresh after the wait, because jewels may have moved, gone or been
    // freed from ice; pointers from the first scan could be stale.
    for (size_t i = 0; i < newTiles.size(); ++i) {
        auto* jewel = AsRandomJewel(newTiles[i]);
        if (!jewel || IsIced(level.tiles[i].get())) continue;
        jewel->SetRandomColor();
        ++changed;
    }
    endTurnRandomJewels = changed;
}

}  // namespace Veldane::Game::Common
