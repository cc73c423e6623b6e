// Where the turn cycle plugs into the board. Each entry is called where the board's own steps
// need it; hints and goal icons fill in the rest.
#include "engine/World.h"
#include "game/common/board/BoardSoundPlayer.h"
#include "game/common/board/GameBoard.h"

namespace Veldane::Game::Common {

std::vector<GameBoard::Swap> GameBoard::DetectPossibleSwaps() {
    RefreshPossibleSwaps();
    return possibleSwaps;
}

void GameBoard::CheckGravtyAsync() {
    if (!waitGravity || gravityRoutine || runningColorbombCount > 0) return;
    waitGravity = false;
    gravityRoutine = StartRoutine(ApplyGravityAsync(sstvtConst.normalExplodeDelay));
}

void GameBoard::AddKeepSoundKey(std::string_view name) { sounds.AddKeepSoundKey(name); }

void GameBoard::AddKeepDelaySoundKey(std::string_view name, float delaySeconds) {
    sounds.AddKeepDelaySoundKey(name, delaySeconds);
}

void GameBoard::PlayKeepSounds() {
    sounds.SetPlayer(soundPlayer);
    sounds.PlayKeepSounds();
}

void GameBoard::PlaySound(std::string_view name) {
    if (soundPlayer) soundPlayer->PlaySound(name);
}

void GameBoard::StopSound(std::string_view name) {
    if (soundPlayer) soundPlayer->StopSound(name);
}

}  // namespace Veldane::Game::Common
