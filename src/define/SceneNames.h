#pragma once
#include <string_view>

namespace Define {

// The game's scenes by name, in build order: the title first, then the level map and the level.
struct SceneName {
    static constexpr const char* HOME = "HomeScene";
    static constexpr const char* LEVEL = "LevelScene";
    static constexpr const char* GAME = "GameScene";
};

// The build index of a scene (0 title, 1 level map, 2 level), or -1 for a name that is no scene.
constexpr int GetSceneBuildIndex(std::string_view name) {
    if (name == SceneName::HOME) return 0;
    if (name == SceneName::LEVEL) return 1;
    if (name == SceneName::GAME) return 2;
    return -1;
}

}  // namespace Define
