// The player's pointer turned into swaps: press, drag onto a neighbour, the swap along its curve,
// the swing back of a swap that makes nothing, and the move it spends.
#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/board/TurnHost.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {
// The swapped piece is drawn above its neighbours while it travels.
constexpr int kRaised = 1;
}  // namespace

// The order is an offset from the normal piece layer, so passing 0 puts a raised piece back. A
// null tile or one without a renderer is ignored.
void GameBoard::SetDrawOrder(Tile* tile, int order) {
    if (tile && tile->spriteRenderer) tile->spriteRenderer->sortingOrder = SORT_PIECE + order;
}

void GameBoard::ShowSelectMarker(bool show, int index) {
    if (!selectInterface) return;
    if (show && index >= 0) selectInterface->transform().SetPosition(GetTilePosition(index));
    selectInterface->SetActive(show);
}

// A swap starts as soon as the held pointer enters a neighbouring cell, not on release. The press
// stores the pick, and later calls compare the cell under the pointer with it. Nothing is read
// while a swap or an award runs, so a press made then is lost.
void GameBoard::HandleInput() {
    if (inputLocked || currentlySwapping || currentlyAwarding) return;
    const Engine::Input& in = world().input();
    if (in.pointerDown()) {
        // Set before the cell is tested, so a press off the board or on an unmovable cell still
        // starts a drag, which then works with the earlier pick.
        drag = true;
        int index = -1;
        if (!GetTileIndexCurrentMousePos(index)) return;
        if (IsUnmovable(index)) return;  // the previous selection, if any, stays
        selectedTile = newTiles[static_cast<size_t>(index)];
        selectedTileIndex = index;
        PlaySound("TouchJewel");
        ShowSelectMarker(true, index);
        return;
    }
    if (in.pointerUp()) {
        drag = false;
        return;
    }
    if (!drag || !selectedTile) return;
    int index = -1;
    // Leaving the board hides the marker but keeps the drag and the pick, so coming back over a
    // neighbour still swaps.
    if (!GetTileIndexCurrentMousePos(index)) {
        ShowSelectMarker(false, -1);
        return;
    }
    Tile* target = newTiles[static_cast<size_t>(index)];
    if (target == selectedTile) return;
    ShowSelectMarker(false, -1);
    if (IsUnmovable(index)) return;
    // Columns and rows are compared apart because neighbouring indexes can lie on different rows.
    // With a width of 9, cells 8 and 9 give dx 8 and dy 1 and are refused.
    const int dx = std::abs(index % level.width - selectedTileIndex % level.width);
    const int dy = std::abs(index / level.width - selectedTileIndex / level.width);
    if (dx > 1 || dy > 1 || dx + dy != 1) return;  // orthogonal neighbours only
    BeginSwap(selectedTile, target, selectedTileIndex, index);
}

// Sorts the swap into combo, legal or illegal and starts both curves; the arrival callbacks do the
// rest. Both pieces must be non-null, as their positions are read unchecked.
void GameBoard::BeginSwap(Tile* selected, Tile* target, int selectedIndex, int targetIndex) {
    const int w = level.width;
    const int sx = selectedIndex % w, sy = selectedIndex / w;
    const int tx = targetIndex % w, ty = targetIndex / w;
    const Engine::Vec2 selectedPos = selected->Position();
    const Engine::Vec2 targetPos = target->Position();
    // The direction names the side opposite to the travel: going from column 2 to 3 gives Left,
    // and from row 4 to 3 falls through to Down.
    int dir = Define::Dir::Down;
    if (sx < tx)
        dir = Define::Dir::Left;
    else if (sx > tx)
        dir = Define::Dir::Right;
    else if (sy < ty)
        dir = Define::Dir::Up;
    const int otherDir = Define::Dir::GetOppositeDirection(dir);
    const float moveTime = sstvtConst.tileMoveTime;
    const float bow = sstvtConst.tileMoveSplineHeight;
    swapSelectedTile = selected;
    swapTargetTile = target;
    swapSelectedIndex = selectedIndex;
    swapTargetIndex = targetIndex;
    swapSelectedDir = dir;

    // Both questions are asked while the cells still hold their old pieces. The match test is
    // skipped when a combo is found.
    pendingCombo = comboDetector.GetCombo(target, selected);
    const bool legal = !pendingCombo && IsPossibleSwap(target, selected);
    if (pendingCombo || legal) {
        if (pendingCombo) {
            if (turnHost) turnHost->PlayCheers();
            inputLocked = true;
        }
        SetDrawOrder(selected, kRaised);
        currentlySwapping = true;
        PlaySound("Error");
        // Only one of the two curves carries a callback, so the arrival is handled once. It
        // chooses by pendingCombo, which must therefore stay set until then.
        selected->StartSwapCurve(targetPos, dir, moveTime, bow, [this](Tile&, bool) {
            if (pendingCombo)
                OnComboSwapArrived();
            else
                OnLegalSwapArrived();
        });
        target->StartSwapCurve(selectedPos, otherDir, moveTime, bow, nullptr);
        // The cells exchange their pieces at once.
        newTiles[static_cast<size_t>(selectedIndex)] = target;
        newTiles[static_cast<size_t>(targetIndex)] = selected;
        // The pieces' own coordinates must follow the cells, since later steps find a cell through
        // its piece.
        selected->SetLocation(tx, ty);
        target->SetLocation(sx, sy);
        lastSelectedTile = selected;
        lastSelectedTileX = tx;
        lastSelectedTileY = ty;
        lastOtherSelectedTile = target;
        lastOtherSelectedTileX = sx;
        lastOtherSelectedTileY = sy;
        // A combo leaves the direction and colours of the last plain swap as they were, and so
        // does a non-jewel for its colour.
        if (!pendingCombo) {
            swapDirection = sx == tx ? SwapDirection::Vertical : SwapDirection::Horizontal;
            if (selected->tileType == TileType::Jewel) lastSelectedCandyColor = selected->color;
            if (target->tileType == TileType::Jewel) lastOtherSelectedCandyColor = target->color;
        }
        if (trace)
            trace->OnSwap(selectedIndex, targetIndex,
                          pendingCombo ? BoardTrace::SwapResult::Combo : BoardTrace::SwapResult::Kept);
        selectedTile = nullptr;
        // The move is spent when the swap starts, before any match is resolved.
        PerformMove();
        return;
    }

    // Neither a combo nor a match: there and back, nothing spent.
    SetDrawOrder(selected, kRaised);
    // The cells are not exchanged on this path, so both indexes still name the pieces' home cells
    // for the way back.
    currentlySwapping = true;
    VibrationTileSwapRevert();
    PlaySound("Error");
    selected->StartSwapCurve(GetTilePosition(targetIndex), dir, moveTime, bow, nullptr);
    target->StartSwapCurve(GetTilePosition(selectedIndex), otherDir, moveTime, bow,
                           [this](Tile&, bool) { OnIllegalSwapOut(); });
    if (trace) trace->OnSwap(selectedIndex, targetIndex, BoardTrace::SwapResult::SwungBack);
    selectedTile = nullptr;
}

void GameBoard::OnComboSwapArrived() {
    currentlySwapping = false;
    SetDrawOrder(swapSelectedTile, 0);
    // Ownership moves to a local, so pendingCombo is already empty while Resolve runs and the
    // combo is freed on return.
    std::unique_ptr<Combo> combo = std::move(pendingCombo);
    if (combo) {
        if (trace && combo->tileA && combo->tileB)
            trace->OnCombo(ComboKindName(combo->kind()), combo->tileA->GetTileIndex(level.width),
                           combo->tileB->GetTileIndex(level.width));
        combo->Resolve(*this, fxPool);
    }
    Vibrate(20);
    PlayKeepSounds();
}

void GameBoard::OnLegalSwapArrived() {
    currentlySwapping = false;
    SetDrawOrder(swapSelectedTile, 0);
    HandleMatches(true);
}

// Second leg of the illegal swap. The other piece is now on top, the directions change places, and
// currentlySwapping stays set until OnIllegalSwapBack.
void GameBoard::OnIllegalSwapOut() {
    SetDrawOrder(swapTargetTile, kRaised);
    SetDrawOrder(swapSelectedTile, 0);
    VibrationTileSwapRevert();
    PlaySound("Error");
    const int dir = swapSelectedDir;
    const int otherDir = Define::Dir::GetOppositeDirection(dir);
    const float moveTime = sstvtConst.tileMoveTime;
    const float bow = sstvtConst.tileMoveSplineHeight;
    swapSelectedTile->StartSwapCurve(GetTilePosition(swapSelectedIndex), otherDir, moveTime, bow,
                                     [this](Tile&, bool) { OnIllegalSwapBack(); });
    swapTargetTile->StartSwapCurve(GetTilePosition(swapTargetIndex), dir, moveTime, bow, nullptr);
}

void GameBoard::OnIllegalSwapBack() {
    currentlySwapping = false;
    SetDrawOrder(swapTargetTile, 0);
    swapSelectedTile->transform().SetRotation(0.0f);
    swapTargetTile->transform().SetRotation(0.0f);
}

void GameBoard::PerformMove() {
    isPerformed = true;
    ClearSuggestedMatch();
    // Going from 6 to 5 opens the alert, and the flag keeps it from opening again at 4. A limit
    // already at 0 drops to -1 and is put back to 0 without an alert, though the move still counts
    // in movesMade.
    --currentLimit;
    if (currentLimit < 0) {
        currentLimit = 0;
    } else if (currentLimit <= 5 && !isDoneLimitAlert) {
        if (turnHost) turnHost->OpenLimitAlert();
        isDoneLimitAlert = true;
    }
    UpdateLimitText();
    ++movesMade;
    if (trace) trace->OnMoveSpent(currentLimit);
}

void GameBoard::VibrationTileSwapRevert() {
    Vibrate(20);
}

}  // namespace Veldane::Game::Common
