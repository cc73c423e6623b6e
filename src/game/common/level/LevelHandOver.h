#pragma once

namespace Veldane::Game::Common {

// The values handed from scene to scene that the board reads: which level to build and which
// booster the player chose before it. They live with the persistent manager.
struct LevelHandOver {
    int lastSelectedLevel = 1;
    int startBoosterTypeIndex = -1;  // 0 line, 1 crash, 2 fish bomb, 3 colour bomb; used once
};

}  // namespace Veldane::Game::Common
