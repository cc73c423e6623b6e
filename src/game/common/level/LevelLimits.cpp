/*
 * Compares a level's width, height and starting moves with upper bounds and records each breach as
 * a field name plus a sentence. CanPlay runs a level loaded from disk through the same Check and
 * accepts only an empty result, while Describe joins such a list into one line.
 */
#include "game/common/level/LevelLimits.h"

#include "core/FileUtils.h"

namespace Veldane::Game::Common {

std::vector<LevelLimits::Problem> LevelLimits::Check(const Level& level, const GamePlayConstants& limits) {
    std::vector<Problem> problems;
    // A value equal to its bound passes, and no test returns early, so one level can report all
    // three fields.
    if (level.width > limits.maxMapWidth) {
        problems.push_back({"width", std::to_string(level.width) + " columns, the board holds at most " +
                                         std::to_string(limits.maxMapWidth)});
    }
    if (level.height > limits.maxMapHeight) {
        problems.push_back({"height", std::to_string(level.height) + " rows, the board holds at most " +
                                          std::to_string(limits.maxMapHeight)});
    }
    if (level.limit > MAX_MOVE_LIMIT) {
        problems.push_back({"limit", "the level starts with " + std::to_string(level.limit) +
                                         " moves, at most " + std::to_string(MAX_MOVE_LIMIT) + " are allowed"});
    }
    return problems;
}

bool LevelLimits::CanPlay(int levelNumber) {
    const std::string path = LevelPath(levelNumber);
    if (!Core::FileUtils::FileExists(path)) return false;
    const auto level = Core::FileUtils::LoadJsonFile<Level>(path);
    if (!level.value) return false;
    const auto tuning = Core::FileUtils::LoadJsonFile<GamePlayConstants>(GAME_PLAY_CONSTANTS_PATH);
    // Tuning that fails to load does not rule the level out: default constants take its place.
    return Check(*level.value, tuning.value ? *tuning.value : GamePlayConstants{}).empty();
}

std::string LevelLimits::Describe(const std::vector<Problem>& problems) {
    std::string text;
    for (const Problem& p : problems) {
        // Separating before later entries only leaves an empty list as an empty string.
        if (!text.empty()) text += "; ";
        text += p.field + ": " + p.text;
    }
    return text;
}

}  // namespace Veldane::Game::Common
