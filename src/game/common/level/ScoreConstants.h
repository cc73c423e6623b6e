#pragma once

namespace Veldane::Game::Common {

// Points the board awards ("Data/ScoreConstants").
struct ScoreConstants {
    int jewelScore = 10;        // each plain jewel exploded, times the cascade factor
    int fishScore = 40;         // creating a fish bomb
    int lineScore = 60;         // creating a line jewel
    int crashScore = 80;        // creating a crash jewel
    int colorbombScore = 100;   // creating a color bomb
    int clearMoveScore = 500;   // each move left over at a win
    int missionGetScore = 100;  // a goal object that flies to its goal
    int etcScore = 30;          // a goal-kind object no goal needs any more

    template <typename V>
    void Fields(V& v) {
        v("jewelScore", jewelScore);
        v("fishScore", fishScore);
        v("lineScore", lineScore);
        v("crashScore", crashScore);
        v("colorbombScore", colorbombScore);
        v("clearMoveScore", clearMoveScore);
        v("missionGetScore", missionGetScore);
        v("etcScore", etcScore);
    }
};

inline constexpr const char* SCORE_CONSTANTS_PATH = "Data/ScoreConstants";

}  // namespace Veldane::Game::Common
