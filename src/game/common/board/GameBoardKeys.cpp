// The board played with the keyboard or a gamepad: a cursor the arrows move, Confirm to pick the
// jewel under it, an arrow to swap the pick with that neighbour. The swap is the pointer's own
// (BeginSwap), so a kept, combo or swung-back swap plays and counts exactly as a dragged one.
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "game/common/board/GameBoard.h"
#include "presentation/ObjectShaker.h"

namespace Veldane::Game::Common {

namespace {
constexpr const char* KEY_CURSOR_TEMPLATE = "KeyCursor";
}  // namespace

bool GameBoard::keyCursorShown() const {
    return keyCursor && keyCursor->activeSelf();
}

void GameBoard::ShowKeyCursor(bool show) {
    if (show && !keyCursor && world().HasTemplate(KEY_CURSOR_TEMPLATE)) {
        Engine::GameObject* parent = tilesShaker ? &tilesShaker->gameObject() : &gameObject();
        keyCursor = world().Instantiate(KEY_CURSOR_TEMPLATE, parent);
    }
    if (!keyCursor) return;
    if (show) {
        if (keyCursorIndex < 0 || keyCursorIndex >= level.width * level.height) {
            // Start in the middle, on the nearest cell that holds something.
            keyCursorIndex = (level.width / 2) + (level.height / 2) * level.width;
            for (int i = 0; i < level.width * level.height && IsHole(keyCursorIndex); ++i)
                keyCursorIndex = (keyCursorIndex + 1) % (level.width * level.height);
        }
        keyCursor->transform().SetPosition(GetTilePosition(keyCursorIndex));
    }
    keyCursor->SetActive(show);
}

void GameBoard::MoveKeyCursor(int dx, int dy) {
    int x = keyCursorIndex % level.width, y = keyCursorIndex / level.width;
    // Holes are stepped over; the edge of the board stops the cursor.
    while (CerifyTileIndex(x + dx, y + dy)) {
        x += dx;
        y += dy;
        if (!IsHole(x + y * level.width)) {
            keyCursorIndex = x + y * level.width;
            break;
        }
    }
    ShowKeyCursor(true);
}

void GameBoard::PickUnderKeyCursor() {
    if (keyPicked) {
        // A second Confirm puts the jewel back.
        keyPicked = false;
        selectedTile = nullptr;
        ShowSelectMarker(false, -1);
        return;
    }
    if (IsUnmovable(keyCursorIndex)) {
        PlaySound("Error");
        return;
    }
    selectedTile = newTiles[static_cast<size_t>(keyCursorIndex)];
    selectedTileIndex = keyCursorIndex;
    keyPicked = selectedTile != nullptr;
    if (!keyPicked) return;
    PlaySound("TouchJewel");
    ShowSelectMarker(true, keyCursorIndex);
}

void GameBoard::SwapPickToward(int dx, int dy) {
    const int x = selectedTileIndex % level.width + dx, y = selectedTileIndex / level.width + dy;
    if (!CerifyTileIndex(x, y) || !selectedTile) return;  // the pick stays; another way may do
    const int target = x + y * level.width;
    if (IsUnmovable(target)) {
        PlaySound("Error");
        return;
    }
    keyPicked = false;
    ShowSelectMarker(false, -1);
    BeginSwap(selectedTile, newTiles[static_cast<size_t>(target)], selectedTileIndex, target);
}

void GameBoard::HandleKeys() {
    Engine::Input& in = world().input();
    in.ClaimNavigation();
    if (in.pointerDown() && !in.pointerConsumed()) {
        // The pointer took over: its press makes its own pick.
        keyPicked = false;
        if (keyCursorShown()) ShowKeyCursor(false);
    }
    const bool busy = inputLocked || currentlySwapping || currentlyAwarding;
    if (keyPicked && (in.backPressed() || busy)) {
        // Escape with a pick only drops the pick; the pause menu waits for the next press.
        keyPicked = false;
        selectedTile = nullptr;
        ShowSelectMarker(false, -1);
        if (in.backPressed()) in.ConsumeBack();
    }
    static constexpr struct {
        Engine::NavKey key;
        int dx, dy;
    } kArrows[] = {{Engine::NavKey::Up, 0, -1},
                   {Engine::NavKey::Down, 0, 1},
                   {Engine::NavKey::Left, -1, 0},
                   {Engine::NavKey::Right, 1, 0}};
    for (const auto& arrow : kArrows) {
        if (!in.keyPressed(arrow.key)) continue;
        in.ConsumeKey(arrow.key);
        if (!keyCursorShown())
            ShowKeyCursor(true);  // the first press shows where the cursor is
        else if (keyPicked && !busy)
            SwapPickToward(arrow.dx, arrow.dy);
        else
            MoveKeyCursor(arrow.dx, arrow.dy);
    }
    if (in.keyPressed(Engine::NavKey::Confirm)) {
        in.ConsumeKey(Engine::NavKey::Confirm);
        if (!keyCursorShown())
            ShowKeyCursor(true);
        else if (!busy)
            PickUnderKeyCursor();
    }
}

}  // namespace Veldane::Game::Common
