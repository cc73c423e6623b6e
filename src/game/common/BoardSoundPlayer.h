#pragma once
#include <string_view>

namespace Veldane::Game::Common {

// Where the board's sounds go; a name the player lacks is simply not heard.
class BoardSoundPlayer {
public:
    virtual ~BoardSoundPlayer() = default;
    virtual void PlaySound(std::string_view name) = 0;
};

}  // namespace Veldane::Game::Common
