/*
 * Lists the goal kinds a level file can name, each with the function that reads it into a Goal, so
 * one list of goals can hold different kinds.
 */
#include "game/common/level/Goal.h"

#include "engine/JsonReader.h"

namespace Veldane::Game::Common {

std::span<const Engine::JsonClass<Goal>> JsonClasses(const Goal*) {
    // The names carry the namespace, unlike TypeName(); the table is static so the returned span
    // outlives the call.
    static const Engine::JsonClass<Goal> classes[] = {
        {"Veldane.Game.Common.ReachScoreGoal", &Engine::ReadJsonClass<ReachScoreGoal, Goal>},
        {"Veldane.Game.Common.CollectCandyGoal", &Engine::ReadJsonClass<CollectCandyGoal, Goal>},
        {"Veldane.Game.Common.CollectElementGoal", &Engine::ReadJsonClass<CollectElementGoal, Goal>},
        {"Veldane.Game.Common.CollectForwardElementGoal",
         &Engine::ReadJsonClass<CollectForwardElementGoal, Goal>},
        {"Veldane.Game.Common.CollectSpecialBlockGoal",
         &Engine::ReadJsonClass<CollectSpecialBlockGoal, Goal>},
        {"Veldane.Game.Common.CollectGoldBarGoal", &Engine::ReadJsonClass<CollectGoldBarGoal, Goal>},
        {"Veldane.Game.Common.CollectCollectableGoal", &Engine::ReadJsonClass<CollectCollectableGoal, Goal>},
    };
    return classes;
}

}  // namespace Veldane::Game::Common
