// What each combo does when its swap has landed. The long parts (waves, bands, the colour-bomb
// sequence, fish) run on the board (GameBoardCombos.cpp, GameBoardFish.cpp).
#include "game/common/match/Combo.h"

#include "game/common/board/GameBoard.h"
#include "game/common/tiles/FishBomb.h"
#include "game/common/tiles/LineJewel.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {
const LineJewel* AsLine(const Tile* t) {
    return AsLineJewel(t);
}
bool IsFish(const Tile* t) {
    return AsFishBomb(t) != nullptr;
}
}  // namespace

// Only tileA is tested: when it is no colour bomb, tileB is taken as the bomb unchecked, so the
// pair must already be classified. If both are bombs, tileA is the bomb and tileB the target. A
// null piece leaves colorBomb or destTile null, which Resolve checks.
void ColorBombCombo::GetComboTile() {
    colorBomb = tileA && tileA->tileType == TileType::ColorBomb ? tileA : tileB;
    destTile = colorBomb == tileA ? tileB : tileA;
}

void ColorBombCombo::Resolve(GameBoard& board, FxPool* /*fxPool*/) {
    GetComboTile();
    if (!colorBomb || !destTile) return;
    // The sequence is centred where the bomb stood after the swap and takes the other colour.
    const int cell = colorBomb->GetTileIndex(board.Width());
    // Both the cell and the colour are read before the bomb is destroyed. destTile itself is not
    // removed here.
    const TileColor color = destTile->color;
    board.DestroyTileNoneFX(colorBomb, false);
    board.destroyComboTileIndexList.push_back(cell);
    board.StartSequentialColorBombAt(cell, SequenceKind(), color);
}

// Replaces the base sequence altogether, so neither GetComboTile nor SequenceKind is used for this
// pair. The effect is centred on tileB's cell and told whether honey lies anywhere on the board.
// The cell indexes are recorded while both pieces still stand, as they are computed from the
// pieces themselves.
void TwoColorBombCombo::Resolve(GameBoard& board, FxPool* /*fxPool*/) {
    if (!tileA || !tileB) return;
    const int w = board.Width();
    const bool hasHoney = board.HasHoneyAll();
    board.ExecuteTwoColorbombCombo(tileB->x, tileB->y, hasHoney);
    board.destroyComboTileIndexList.push_back(tileA->GetTileIndex(w));
    board.destroyComboTileIndexList.push_back(tileB->GetTileIndex(w));
    board.DestroyTileNoneFX(tileA, false);
    board.DestroyTileNoneFX(tileB, false);
}

// Cell, position and honey are captured first because the blast starts only after both pieces are
// gone. The centre is tileB's cell, where the dragged piece landed.
void TwoCrashJewelCombo::Resolve(GameBoard& board, FxPool* /*fxPool*/) {
    if (!tileA || !tileB) return;
    const int x = tileB->x, y = tileB->y;
    const Engine::Vec2 at = tileB->Position();
    const bool hasHoney = board.HasHoneyWithin(x, y, 3);
    board.DestroyTileNoneFXWithHoney(tileA, hasHoney);
    board.DestroyTileNoneFXWithHoney(tileB, hasHoney);
    board.ExecuteTwoCrashCombo(x, y, hasHoney, at);
    board.ApplyGravity();
}

void CrashWithLineJewelCombo::Resolve(GameBoard& board, FxPool* /*fxPool*/) {
    if (!tileA || !tileB) return;
    const LineJewel* line = AsLine(tileA) ? AsLine(tileA) : AsLine(tileB);
    if (!line) return;
    // Here the combo starts before the pieces go, because its return value is the honey flag that
    // both removals need. The colour passed is tileA's, whichever of the two is the line jewel.
    const bool hasHoney = board.StartCorCrahWithLineCombo(tileB->x, tileB->y, line->direction, tileA->color);
    board.DestroyTileNoneFXWithHoney(tileA, hasHoney);
    board.DestroyTileNoneFXWithHoney(tileB, hasHoney);
}

void TwoLineJewelCombo::Resolve(GameBoard& board, FxPool* /*fxPool*/) {
    if (!tileA || !tileB) return;
    const int x = tileB->x, y = tileB->y;
    // Honey anywhere in the row or the column through tileB's cell counts, since the effect runs
    // along both.
    const bool hasHoney = board.HasHoneyHorizontal(y) || board.HasHoneyVertical(x);
    const LineJewel* a = AsLine(tileA);
    const bool aHorizontal = a && a->direction == LineDirection::Horizontal;
    // Each piece gives its colour to one direction, even when both point the same way. With two
    // horizontal jewels tileA colours the row and tileB the column; with two vertical ones tileB
    // colours the row and tileA the column.
    const TileColor horizontalColor = aHorizontal ? tileA->color : tileB->color;
    const TileColor verticalColor = aHorizontal ? tileB->color : tileA->color;
    board.DestroyTileNoneFXWithHoney(tileA, hasHoney);
    board.DestroyTileNoneFXWithHoney(tileB, hasHoney);
    // The honey of the two pieces' own cells counts too, though they are gone by now.
    board.ExecuteLineWithLineCombo(x, y, horizontalColor, verticalColor, hasHoney);
    board.ApplyGravity();
}

// Shared frame of the fish combos: the subclass's LaunchFish decides how many fish fly and of
// which kind, while the honey test and the removal of both pieces stay here. Honey under either
// piece is enough to set the flag for all of them.
void FishCombo::Resolve(GameBoard& board, FxPool* /*fxPool*/) {
    if (!tileA || !tileB) return;
    const bool hasHoney = board.HasHoney(tileA->x, tileA->y) || board.HasHoney(tileB->x, tileB->y);
    // The fish read their colour and cell as they are queued, so they go before the pieces do.
    LaunchFish(board, hasHoney);
    board.DestroyTileNoneFXWithHoney(tileA, hasHoney);
    board.DestroyTileNoneFXWithHoney(tileB, hasHoney);
}

// Two fish bombs send three fish, all from tileB's position: two queued from tileA and one from
// tileB.
void TwoFishCombo::LaunchFish(GameBoard& board, bool hasHoney) {
    const Engine::Vec2 from = tileB->Position();
    board.StartCorFishProcess(tileA, from, GameBoard::FISH_SOLO, hasHoney);
    board.StartCorFishProcess(tileB, from, GameBoard::FISH_SOLO, hasHoney);
    board.StartCorFishProcess(tileA, from, GameBoard::FISH_SOLO, hasHoney);
}

void FishWithLineCombo::LaunchFish(GameBoard& board, bool hasHoney) {
    Tile* fish = IsFish(tileA) ? tileA : tileB;
    const LineJewel* line = AsLine(fish == tileA ? tileB : tileA);
    // Any partner that is not a vertical line jewel, a failed cast included, gives the horizontal
    // fish.
    const bool vertical = line && line->direction == LineDirection::Vertical;
    board.StartCorFishProcess(fish, tileB->Position(),
                              vertical ? GameBoard::FISH_VERTICAL : GameBoard::FISH_HORIZONTAL, hasHoney);
}

void FishWithCrashCombo::LaunchFish(GameBoard& board, bool hasHoney) {
    Tile* fish = IsFish(tileA) ? tileA : tileB;
    board.StartCorFishProcess(fish, tileB->Position(), GameBoard::FISH_CRASH, hasHoney);
}

}  // namespace Veldane::Game::Common
