/*
 * Holds one random source, built on first use with seed 1 and reseeded in place.
 */
#include "game/common/profile/SessionRandom.h"

namespace Veldane::Game::Common {

Engine::Random& SessionRandom() {
    static Engine::Random source(1);
    return source;
}

void SeedSession(uint64_t seed) {
    SessionRandom().Seed(seed);
}

}  // namespace Veldane::Game::Common
