// Hits on pieces: scoring plain jewels, setting off special jewels and the waves they start; the
// colour-bomb sequence is in GameBoardCombos.cpp. What a hit does to a cell's layers is in
// GameBoardLayers.cpp.
#include <algorithm>
#include <cstdlib>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/board/TurnHost.h"
#include "game/common/fx/FxPool.h"
#include "game/common/match/SequentialExplodeSystem.h"
#include "game/common/tiles/ColorBomb.h"
#include "game/common/tiles/CrashJewel.h"
#include "game/common/tiles/FishBomb.h"
#include "game/common/tiles/Jewel.h"
#include "game/common/tiles/LineJewel.h"
#include "game/common/tiles/RandomJewel.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {
// Both places that start a crash wave pass this pattern, so a crash jewel and a crash fish vibrate
// alike.
const std::vector<long> kCrashVibration = {0, 20, 90, 20, 90, 20};
}  // namespace

// The type tag is enough for a null piece, a colour bomb and anything that is not a jewel. The
// static_cast relies on the || stopping first for other types. Special jewels share the Jewel tag,
// so the As... helpers tell them apart; one that none of them recognises comes back as None, and
// ExplodeTile then scores it as a plain jewel.
SpecialJewelKind GameBoard::KindOf(const Tile* tile) {
    if (!tile) return SpecialJewelKind::None;
    if (tile->tileType == TileType::ColorBomb) return SpecialJewelKind::ColorBomb;
    // Most pieces hit are plain jewels: settle them without a cast search.
    if (tile->tileType != TileType::Jewel || static_cast<const Jewel*>(tile)->IsNormalJewel())
        return SpecialJewelKind::None;
    if (auto* line = AsLineJewel(tile))
        return line->direction == LineDirection::Vertical ? SpecialJewelKind::Vertical
                                                          : SpecialJewelKind::Horizontal;
    if (AsCrashJewel(tile)) return SpecialJewelKind::Crash;
    if (AsFishBomb(tile)) return SpecialJewelKind::FishBomb;
    return SpecialJewelKind::None;
}

// A plain jewel is scored, destroyed and done with. Everything else takes the longer way: sound,
// DestroyTile, then the wave or fish of its kind. Blocks and collectables go that way too, with
// kind None, so they are destroyed without a sound or a wave. isExceptScore matters only to plain
// jewels, isDirectFish only to fish bombs.
void GameBoard::ExplodeTile(Tile* tile, bool didAnySpecialCandyExplode, bool hasHoney, bool isExceptScore,
                            bool isDirectFish) {
    // A piece that is already inactive, or is in its drop-or-keep state, takes no hit here, so
    // overlapping waves neither score nor set it off again.
    if (!tile || !tile->IsActiveSelf() || tile->IsDropOrKeep()) return;
    const SpecialJewelKind kind = KindOf(tile);
    const int index = tile->GetTileIndex(level.width);
    const bool plain = tile->tileType == TileType::Jewel && kind == SpecialJewelKind::None;
    if (plain) {
        // The score grows with the cascade: with a jewelScore of 10 and consecutiveCascades at 2,
        // the jewel gives 10 * 3 = 30.
        AddTileScore(index, scoreConst.jewelScore * (consecutiveCascades + 1), isExceptScore);
        if (AsRandomJewel(tile)) AddKeepSoundKey("Octopus");
        // Honey is tested before DestroyTile because HasHoney counts a cell only while a piece
        // stands in it. When the caller already brings honey, the walk over the chain is skipped.
        const bool h = hasHoney || HasHoneyExplodedTiles(tile);
        DestroyTile(tile, didAnySpecialCandyExplode, tile->color, h);
        ShowTileScores(false);
        return;
    }
    if (!currentlyAwarding && turnHost) turnHost->PlayCheers();
    PlaySpecialJewelSound(kind);
    const bool h = hasHoney || HasHoneyExplodedTiles(tile);
    // The cells are worked out for the trace alone; the wave gets its own reach from
    // ExplodeSpecialJewel.
    if (trace && kind != SpecialJewelKind::None) {
        WaveCells(kind, tile->x, tile->y, cellScratch);
        trace->OnExplosion(tile->ClassName(), kind, index, cellScratch);
    }
    DestroyTile(tile, didAnySpecialCandyExplode, tile->color, h);
    // Runs after DestroyTile yet still reads the cell, colour and position from the piece, so
    // DestroyTile must leave those fields as they were.
    ExplodeSpecialJewel(kind, tile, h, isDirectFish);
    ShowTileScores(false);
}

// Starts what the piece sets off and returns without waiting for it. Line and crash waves are
// handed to sequentialExplodeSystem, and without that system they do nothing. For those kinds the
// piece itself is not destroyed here; the caller has to do that.
void GameBoard::ExplodeSpecialJewel(SpecialJewelKind kind, Tile* tile, bool hasHoney, bool isDirectFish) {
    if (!tile) return;
    const int x = tile->x;
    const int y = tile->y;
    switch (kind) {
        case SpecialJewelKind::Vertical:
            // The full height is passed as the reach because the jewel may stand at either end: on
            // a board 9 high, a jewel in row 0 has its farthest cell 8 rows away.
            if (sequentialExplodeSystem)
                sequentialExplodeSystem->AddLineSequentialExplode(x, y, LineDirection::Vertical, level.height,
                                                                  sstvtConst.lineExplosionDelay, hasHoney);
            break;
        case SpecialJewelKind::Horizontal:
            if (sequentialExplodeSystem)
                sequentialExplodeSystem->AddLineSequentialExplode(
                    x, y, LineDirection::Horizontal, level.width, sstvtConst.lineExplosionDelay, hasHoney);
            break;
        case SpecialJewelKind::Crash:
            // The callback holds the board by pointer, so the board must outlive a crash wave that
            // is still queued.
            if (sequentialExplodeSystem)
                sequentialExplodeSystem->AddCrashSequentialExplode(
                    x, y, crashRange, 0.0f, hasHoney, [this] { VibratePattern(kCrashVibration); });
            break;
        case SpecialJewelKind::ColorBomb:
            StartSequentialColorBomb(tile, SpecialJewelKind::None, GetRandomCandyColor());
            DestroyTileNoneFX(tile, true);
            break;
        case SpecialJewelKind::FishBomb:
            // A fish bomb with no settled colour sends no fish.
            if (tile->color == TileColor::None || tile->color == TileColor::Random) break;
            // A direct fish, or one released after the game is finished or during the awards,
            // starts at once. The others wait in fishDataList until CheckFishAsync starts them
            // together.
            if (isDirectFish || isGameFinished || currentlyAwarding)
                StartRoutine(CorFishProcess(tile, tile->Position(), FISH_SOLO, hasHoney));
            else
                AddFishData(tile, tile->Position(), FISH_SOLO, hasHoney);
            break;
        case SpecialJewelKind::None:
            break;
    }
}

// Starts a wave from a cell instead of a piece, as when a line or crash fish lands. Nothing in the
// starting cell is destroyed here; the wave reaches it at range 0. The sound is added even when
// there is no sequentialExplodeSystem to carry the wave.
void GameBoard::ExplodeSpecialAffectNoneTile(SpecialJewelKind specialJewelKind, int x, int y) {
    PlaySpecialJewelSound(specialJewelKind);
    if (!sequentialExplodeSystem) return;
    // Returns tileScratch itself, so the result holds only until the next use of that buffer;
    // HasHoney reads it at once. WaveCells gives on-board indices, so newTiles needs no further
    // bounds test, and empty cells are left out.
    auto piecesOf = [this](SpecialJewelKind k, int cx, int cy) -> std::vector<Tile*>& {
        tileScratch.clear();
        WaveCells(k, cx, cy, cellScratch);
        for (int c : cellScratch)
            if (Tile* t = newTiles[static_cast<size_t>(c)]) tileScratch.push_back(t);
        return tileScratch;
    };
    if (trace && specialJewelKind != SpecialJewelKind::None && CerifyTileIndex(x, y)) {
        WaveCells(specialJewelKind, x, y, cellScratch);
        trace->OnExplosion("none", specialJewelKind, x + y * level.width, cellScratch);
    }
    switch (specialJewelKind) {
        case SpecialJewelKind::Crash: {
            // With no piece to ask, honey is judged over the whole wave: one honeyed piece among
            // its cells makes the entire wave carry honey.
            const bool honey = HasHoney(piecesOf(SpecialJewelKind::Crash, x, y));
            sequentialExplodeSystem->AddCrashSequentialExplode(x, y, crashRange, 0.0f, honey,
                                                               [this] { VibratePattern(kCrashVibration); });
            break;
        }
        case SpecialJewelKind::Horizontal: {
            const bool honey = HasHoney(piecesOf(SpecialJewelKind::Horizontal, x, y));
            sequentialExplodeSystem->AddLineSequentialExplode(x, y, LineDirection::Horizontal, level.width,
                                                              sstvtConst.lineExplosionDelay, honey);
            break;
        }
        case SpecialJewelKind::Vertical: {
            const bool honey = HasHoney(piecesOf(SpecialJewelKind::Vertical, x, y));
            sequentialExplodeSystem->AddLineSequentialExplode(x, y, LineDirection::Vertical, level.height,
                                                              sstvtConst.lineExplosionDelay, honey);
            break;
        }
        default:
            break;
    }
}

// Lists the cells a wave would cover, as x + y * width, replacing what out held. A line whose row
// or column is off the board gives an empty list. Kinds without a wave of their own give just the
// starting cell.
void GameBoard::WaveCells(SpecialJewelKind kind, int x, int y, std::vector<int>& out) const {
    out.clear();
    switch (kind) {
        case SpecialJewelKind::Horizontal:
            if (y >= 0 && y < level.height)
                for (int i = 0; i < level.width; ++i) out.push_back(i + y * level.width);
            break;
        case SpecialJewelKind::Vertical:
            if (x >= 0 && x < level.width)
                for (int j = 0; j < level.height; ++j) out.push_back(x + j * level.width);
            break;
        case SpecialJewelKind::Crash:
            // The shape is a diamond, by the sum of the two distances. With crashRange 2, the
            // offset (1, 1) sums to 2 and is in, while (2, 1) sums to 3 and is out; away from the
            // edges that makes 13 cells.
            for (int cy = y - crashRange; cy <= y + crashRange; ++cy)
                for (int cx = x - crashRange; cx <= x + crashRange; ++cx)
                    if (CerifyTileIndex(cx, cy) && std::abs(cx - x) + std::abs(cy - y) <= crashRange)
                        out.push_back(cx + cy * level.width);
            break;
        default:
            if (CerifyTileIndex(x, y)) out.push_back(x + y * level.width);
            break;
    }
}

// Only adds the sound keys; the wave steps and FishStrike call PlayKeepSounds once their hits are
// done.
void GameBoard::PlaySpecialJewelSound(SpecialJewelKind kind) {
    switch (kind) {
        case SpecialJewelKind::Vertical:
        case SpecialJewelKind::Horizontal:
            AddKeepDelaySoundKey("LineVerticalHorizontal", 0.5f);
            break;
        case SpecialJewelKind::Crash:
            AddKeepSoundKey("JewelCrash");
            break;
        case SpecialJewelKind::ColorBomb:
            AddKeepSoundKey("ColorBombMatch");
            break;
        case SpecialJewelKind::FishBomb:
            AddKeepSoundKey("FishBombFly");
            break;
        case SpecialJewelKind::None:
            break;
    }
}

// How a wave step hits one cell. With checkComboTile set, a cell already in
// destroyComboTileIndexList is passed over, so two line waves starting from the same cell hit its
// piece once.
void GameBoard::TryExplodeTileBySpecial(int index, bool hasHoney, bool checkComboTile) {
    if (index < 0 || index >= CellCount()) return;
    Tile* tile = newTiles[static_cast<size_t>(index)];
    if (!tile || !tile->IsActiveSelf() || tile->IsDropOrKeep()) return;
    if (checkComboTile) {
        if (std::find(destroyComboTileIndexList.begin(), destroyComboTileIndexList.end(), index) !=
            destroyComboTileIndexList.end())
            return;
        // Noted before the hit, and only when a live piece was found: an empty cell stays unmarked
        // and can still be hit later.
        destroyComboTileIndexList.push_back(index);
    }
    // Colour bombs are not hit by waves.
    if (tile->tileType == TileType::Jewel || tile->tileType == TileType::SpecialBlock ||
        tile->tileType == TileType::Collectable)
        ExplodeTile(tile, true, hasHoney, false, false);
}

// One step of a row wave: the two cells exactly range away from cX. At width 8 with cX 3, range 2
// hits columns 1 and 5, and range 4 hits only column 7.
void GameBoard::ExplodeHorizontalRange(int cX, int cY, int range, bool hasHoney) {
    if (cY < 0 || cY >= level.height) return;
    // The centre needs its own branch, since both sides would otherwise name the same cell and hit
    // it twice. It is also the one cell checked against the combo list.
    if (range == 0) {
        if (cX >= 0 && cX < level.width) TryExplodeTileBySpecial(cX + cY * level.width, hasHoney, true);
    } else {
        // The column is tested before the index is made, because column -1 of row 2 at width 8
        // would give 15, the last cell of row 1.
        if (cX - range >= 0 && cX - range < level.width)
            TryExplodeTileBySpecial(cX - range + cY * level.width, hasHoney, false);
        if (cX + range >= 0 && cX + range < level.width)
            TryExplodeTileBySpecial(cX + range + cY * level.width, hasHoney, false);
    }
    PlayKeepSounds();
}

// The same step along a column. At width 8 with cX 3 and cY 1, range 2 drops row -1 and hits row
// 3, index 27.
void GameBoard::ExplodeVerticalRange(int cX, int cY, int range, bool hasHoney) {
    if (cX < 0 || cX >= level.width) return;
    if (range == 0) {
        if (cY >= 0 && cY < level.height) TryExplodeTileBySpecial(cX + cY * level.width, hasHoney, true);
    } else {
        if (cY - range >= 0 && cY - range < level.height)
            TryExplodeTileBySpecial(cX + (cY - range) * level.width, hasHoney, false);
        if (cY + range >= 0 && cY + range < level.height)
            TryExplodeTileBySpecial(cX + (cY + range) * level.width, hasHoney, false);
    }
    PlayKeepSounds();
}

// Hits the ring whose distances sum to exactly range, not the filled diamond: range 0 is the
// centre, range 1 has 4 cells, range 2 has 8. The rings from 0 to crashRange together cover the
// cells WaveCells lists for a crash.
void GameBoard::ExplodeCrashRange(int cX, int cY, int range, bool hasHoney) {
    for (int y = cY - range; y <= cY + range; ++y) {
        for (int x = cX - range; x <= cX + range; ++x) {
            if (!CerifyTileIndex(x, y) || std::abs(x - cX) + std::abs(y - cY) != range) continue;
            const int index = x + y * level.width;
            // A cell already struck as a wave's centre has its elements hit again here, before the
            // piece. This must come before the clear below, which empties the list it looks in.
            ExplodeComboTile(index, hasHoney);
            TryExplodeTileBySpecial(index, hasHoney, false);
        }
    }
    // The marks last until a crash ring ends; the line steps leave them in place. After this, a
    // line wave may hit the same centres again.
    destroyComboTileIndexList.clear();
    PlayKeepSounds();
}

void GameBoard::ExplodeComboTile(int index, bool hasHoney) {
    if (std::find(destroyComboTileIndexList.begin(), destroyComboTileIndexList.end(), index) !=
        destroyComboTileIndexList.end())
        DestroyElements(index, hasHoney);
}

// --- honey tests -------------------------------------------------------------------------------

bool GameBoard::HasHoney(int x, int y) const {
    // An empty cell never counts as honeyed, even when its record says Honey, so the answer
    // changes once the piece is gone.
    if (!CerifyTileIndex(x, y) || !GetNewTile(x, y)) return false;
    const LevelTile* record = level.TileAt(x, y);
    return record && record->elementType == ElementType::Honey;
}

// Looks at the cell each piece reports as its own, so pieces must still carry their board
// position. An empty list gives false.
bool GameBoard::HasHoney(const std::vector<Tile*>& tileList) const {
    if (!isHoneyStage) return false;
    for (const Tile* t : tileList)
        if (t && HasHoney(t->x, t->y)) return true;
    return false;
}

bool GameBoard::HasHoneyAll() const {
    if (!isHoneyStage) return false;
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            if (HasHoney(x, y)) return true;
    return false;
}

// An off-board row gives false, since the cell test refuses each of its cells.
bool GameBoard::HasHoneyHorizontal(int lineY) const {
    for (int x = 0; x < level.width; ++x)
        if (HasHoney(x, lineY)) return true;
    return false;
}

bool GameBoard::HasHoneyVertical(int lineX) const {
    for (int y = 0; y < level.height; ++y)
        if (HasHoney(lineX, y)) return true;
    return false;
}

bool GameBoard::HasHoneyExplodedTiles(Tile* tile) {
    // Honey only spreads from honey, so a level that never had any has none anywhere.
    if (!isHoneyStage || !tile) return false;
    // The list starts with the piece itself, so its own cell is tested along with those it would
    // set off.
    ExplodeTileRecursive(tile, recursionScratch);
    for (const Tile* t : recursionScratch)
        if (HasHoney(t->x, t->y)) return true;
    return false;
}

// Collects the piece and all it would take with it, directly or through others. The list is both
// the queue and the record of what was seen. It must not be tileScratch, which is emptied at each
// step.
void GameBoard::ExplodeTileRecursive(Tile* tile, std::vector<Tile*>& explodedTiles) {
    explodedTiles.clear();
    if (!tile) return;
    // Breadth first over one list instead of recursing, so no list is made per level.
    explodedTiles.push_back(tile);
    // The size is read again on each turn because the loop adds to the list; an index also stays
    // valid when the vector moves its storage.
    for (size_t i = 0; i < explodedTiles.size(); ++i) {
        Tile* t = explodedTiles[i];
        const LevelTile* record = CerifyTileIndex(t->x, t->y) ? level.TileAt(t->x, t->y) : nullptr;
        const bool chained = record && (record->fwdElementType == ForwardElementType::Chain1 ||
                                        record->fwdElementType == ForwardElementType::Chain2);
        if (chained) continue;  // a chained piece takes nothing with it
        tileScratch.clear();
        t->GetExplosionTiles(tileScratch);
        for (Tile* p : tileScratch) {
            // An indestructible piece neither joins nor passes the chain on. The starting piece is
            // not put to this test.
            if (!p || !p->destructable) continue;
            // Keeps duplicates out and lets the walk end: two line jewels that reach each other
            // would otherwise add one another for ever.
            if (std::find(explodedTiles.begin(), explodedTiles.end(), p) == explodedTiles.end())
                explodedTiles.push_back(p);
        }
    }
}

}  // namespace Veldane::Game::Common
