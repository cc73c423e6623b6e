#pragma once
#include <cstdint>

#include "engine/Random.h"

namespace Veldane::Game::Common {

// The game's one random source for a session in the window: every board the scenes build draws
// from it, so one seed replays a whole session and two sessions never deal the same boards.
Engine::Random& SessionRandom();
void SeedSession(uint64_t seed);

}  // namespace Veldane::Game::Common
