#pragma once
#include <string>
#include <vector>

#include "game/common/level/GamePlayConstants.h"
#include "game/common/level/Level.h"

namespace Veldane::Game::Common {

// What the game can play at all: a board the camera can show, and no more moves than the award
// can turn into jewels in a moment. The level checker reports these and the board refuses a level
// that breaks them, in the same words, so a file that passes the one always loads in the other.
class LevelLimits {
public:
    // The most moves a level may start with, and the most a level ever holds after continues and
    // extra moves: the award spends them one by one, and without a plain jewel free it spends
    // them without waiting, so their number must stay small.
    static constexpr int MAX_MOVE_LIMIT = 999;

    struct Problem {
        std::string field;  // "width", "height", "limit"
        std::string text;
    };
    static std::vector<Problem> Check(const Level& level, const GamePlayConstants& limits);
    // Whether the level numbered `levelNumber` exists, reads and keeps these limits: the map offers
    // only such a level, and treats any other as missing.
    static bool CanPlay(int levelNumber);
    // The problems as one line: "width: 100 columns, the board holds at most 9; ...".
    static std::string Describe(const std::vector<Problem>& problems);
};

}  // namespace Veldane::Game::Common
