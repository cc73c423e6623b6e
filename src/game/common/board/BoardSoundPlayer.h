#pragma once
#include <string_view>

namespace Veldane::Game::Common {

// Where the board's sounds go; a name the player lacks is simply not heard.
class BoardSoundPlayer {
public:
    virtual ~BoardSoundPlayer() = default;
    virtual void PlaySound(std::string_view name) = 0;
    // Plays `name` `delaySeconds` later; a player without delays plays it at once.
    virtual void PlayDelay(float /*delaySeconds*/, std::string_view name) { PlaySound(name); }
    virtual void StopSound(std::string_view /*name*/) {}
    // Lowers the music under the award's explosions; the win music brings it back.
    virtual void DipMusic() {}
};

}  // namespace Veldane::Game::Common
