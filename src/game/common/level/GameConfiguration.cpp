/*
 * Gives the JSON reader a table that turns a class name from the file into the ScoreOverride
 * subclass to build.
 */
#include "game/common/level/GameConfiguration.h"

#include "engine/JsonReader.h"

namespace Veldane::Game::Common {

// The argument only selects this overload and is never read.
std::span<const Engine::JsonClass<ScoreOverride>> JsonClasses(const ScoreOverride*) {
    static const Engine::JsonClass<ScoreOverride> classes[] = {
        {"Veldane.Game.Common.TileScore", &Engine::ReadJsonClass<TileScore, ScoreOverride>},
        {"Veldane.Game.Common.ElementScore", &Engine::ReadJsonClass<ElementScore, ScoreOverride>},
        {"Veldane.Game.Common.ForwardElementScore",
         &Engine::ReadJsonClass<ForwardElementScore, ScoreOverride>},
    };
    return classes;
}

}  // namespace Veldane::Game::Common
