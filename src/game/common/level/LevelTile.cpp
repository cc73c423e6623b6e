/*
 * Ties the "$type" names of level cells to the reader instantiated for each tile class.
 */
#include "game/common/level/LevelTile.h"

#include "engine/JsonReader.h"

namespace Veldane::Game::Common {

// The pointer is unnamed and never read; its type alone selects this overload.
std::span<const Engine::JsonClass<LevelTile>> JsonClasses(const LevelTile*) {
    // Static storage keeps the returned span valid after the call; a new tile class needs its own
    // row to be listed.
    static const Engine::JsonClass<LevelTile> classes[] = {
        {"Veldane.Game.Common.LevelTile", &Engine::ReadJsonClass<LevelTile, LevelTile>},
        {"Veldane.Game.Common.JewelTile", &Engine::ReadJsonClass<JewelTile, LevelTile>},
        {"Veldane.Game.Common.SpecialJewelTile", &Engine::ReadJsonClass<SpecialJewelTile, LevelTile>},
        {"Veldane.Game.Common.SpecialBlockTile", &Engine::ReadJsonClass<SpecialBlockTile, LevelTile>},
        {"Veldane.Game.Common.CollectableTile", &Engine::ReadJsonClass<CollectableTile, LevelTile>},
        {"Veldane.Game.Common.EmptyTile", &Engine::ReadJsonClass<EmptyTile, LevelTile>},
        {"Veldane.Game.Common.HoleTile", &Engine::ReadJsonClass<HoleTile, LevelTile>},
    };
    return classes;
}

}  // namespace Veldane::Game::Common
