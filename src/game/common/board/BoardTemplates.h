#pragma once

namespace Veldane::Engine {
class World;
}

namespace Veldane::Game::Common {

// Registers the board's templates by resource path: "Tiles/..." (pieces, layers, backgrounds),
// "Fx/..." (effects), "UI/ScoreFont", "Edges/Edge{E,A,C,I,L,U}", "GoldBars/<type>",
// "SelectInterface" and "DespawnArrow". Sprites are named as the game's sprite set names them;
// a sprite the set lacks draws nothing. Registering again replaces the same builders.
void RegisterBoardTemplates(Engine::World& world);

}  // namespace Veldane::Game::Common
