#pragma once

namespace Veldane::Game::Common {

// Board limits and play pacing ("Data/GamePlayConstants").
struct GamePlayConstants {
    int maxMapWidth = 9;  // the board width the camera always fits; also the widest level
    int maxMapHeight = 9;
    float TimeBetweenRandomMatchSuggestions = 5.0f;  // idle seconds before a hint
    float TimeBetweenRewardedCandiesCreation = 0.5f;
    float TimeBetweenRewardedCandiesExplosion = 1.0f;
    float EndGamePopupDelay = 0.75f;  // before the win and out-of-moves popups

    // Appended to the app version by the start-up version check; never assigned.
    static inline int buildVersionCode = 0;

    template <typename V>
    void Fields(V& v) {
        v("maxMapWidth", maxMapWidth);
        v("maxMapHeight", maxMapHeight);
        v("TimeBetweenRandomMatchSuggestions", TimeBetweenRandomMatchSuggestions);
        v("TimeBetweenRewardedCandiesCreation", TimeBetweenRewardedCandiesCreation);
        v("TimeBetweenRewardedCandiesExplosion", TimeBetweenRewardedCandiesExplosion);
        v("EndGamePopupDelay", EndGamePopupDelay);
    }
};

inline constexpr const char* GAME_PLAY_CONSTANTS_PATH = "Data/GamePlayConstants";

}  // namespace Veldane::Game::Common
