#pragma once

namespace Veldane::Engine {
class World;
}

namespace Veldane::Game::Common {

// Registers every "Fx/..." template of the board's effect pools: particle bursts and short
// sprite flashes from the set's "fx_" sprites, tinted by jewel or layer colour. Each effect
// returns to its pool by itself once it has played.
void RegisterEffectTemplates(Engine::World& world);

}  // namespace Veldane::Game::Common
