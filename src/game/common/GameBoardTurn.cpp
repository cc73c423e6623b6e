// Where the turn cycle plugs into the board. Each entry is called where the board's own steps
// need it; matching, gravity, fish, hints and goal icons fill them in.
#include <algorithm>

#include "game/common/BoardSoundPlayer.h"
#include "game/common/GameBoard.h"

namespace Veldane::Game::Common {

std::vector<GameBoard::Swap> GameBoard::DetectPossibleSwaps() {
    // The search for swaps that make a match comes with match detection; until then the board
    // knows of no swap, and nothing reads the list yet.
    return {};
}

Engine::Routine GameBoard::HighlightRandomMatchAsync() {
    // The idle hint needs the possible-swap search; with no swap known there is nothing to show.
    co_return;
}

void GameBoard::ClearSuggestedMatch() {
    // No hint is ever shown yet (see HighlightRandomMatchAsync), so none needs clearing.
}

void GameBoard::CheckGravtyAsync() {
    // Gravity starts a run here when one was requested (waitGravity). Nothing on the board asks
    // for gravity yet: there are no matches or explosions to empty a cell.
}

void GameBoard::CheckFishAsync() {
    // Fish bombs are launched from here once they can be set off; nothing sets one off yet.
}

void GameBoard::AddKeepSoundKey(std::string_view name) {
    if (std::find(queuedSounds.begin(), queuedSounds.end(), name) == queuedSounds.end())
        queuedSounds.emplace_back(name);
}

void GameBoard::PlayKeepSounds() {
    for (const std::string& name : queuedSounds) PlaySound(name);
    queuedSounds.clear();
}

void GameBoard::PlaySound(std::string_view name) {
    if (soundPlayer) soundPlayer->PlaySound(name);
}

}  // namespace Veldane::Game::Common
