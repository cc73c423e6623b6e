/*
 * Puts the score and both stages of the goal counts back to zero.
 */
#include "game/common/level/GameState.h"

namespace Veldane::Game::Common {

void GameState::Reset() {
    score = 0;
    goldBarMissionCount = 0;
    preGoldBarMissionCount = 0;
    collectedCandies.Clear();
    collectedElements.Clear();
    collectedFwdElements.Clear();
    collectedSpecialBlocks.Clear();
    collectedCollectables.Clear();
    // A pre count left standing could make IsPreComplete true too early in the next round.
    preCollectedCandies.Clear();
    preCollectedElements.Clear();
    preCollectedFwdElements.Clear();
    preCollectedSpecialBlocks.Clear();
    preCollectedCollectables.Clear();
}

}  // namespace Veldane::Game::Common
