#pragma once
#include <functional>

namespace Veldane::Game::Common {

// The game scene's part in a reshuffle of a board without moves: the short popup that says so
// and the wave that sweeps over the board. A board without a host waits the wave's time itself.
class ReshuffleHost {
public:
    virtual ~ReshuffleHost() = default;
    // Opens "Popups/RegenLevelPopup".
    virtual void OpenRegenLevelPopup() = 0;
    // Plays the reshuffle wave ("ShuffleWave") and calls `onCovered` once, when the wave covers
    // the board.
    virtual void CreateShuffleWave(std::function<void()> onCovered) = 0;
};

}  // namespace Veldane::Game::Common
