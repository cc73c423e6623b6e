#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonReader.h"
#include "game/common/level/GamePlayConstants.h"
#include "game/common/level/Level.h"

namespace Veldane::Game::Common {

// Finds every problem of a level file that would make it unplayable, wrong or unfair: what the reader
// had to leave out or ignore, a cell count that does not fit the board, values outside the board
// limits, goals the board cannot supply, gold bars that cannot be freed, cells that can never be
// refilled, and the like. Each problem names its entry and field ("tiles[12].type").
class LevelChecker {
public:
    explicit LevelChecker(GamePlayConstants limits = {}) : limits(limits) {}

    // Reads and checks a level file given by file-system path; messages name that path.
    std::vector<Engine::JsonMessage> CheckFile(const std::string& path) const;
    // Checks a level document; `source` names it in messages. When the source's file name is a
    // number ("Levels/7.json"), the level's id must be that number.
    std::vector<Engine::JsonMessage> CheckText(std::string_view text, const std::string& source) const;
    // The design rules on an already-read level whose cells number width x height.
    void CheckRules(const Level& level, const std::string& source,
                    std::vector<Engine::JsonMessage>& out) const;

private:
    GamePlayConstants limits;
};

}  // namespace Veldane::Game::Common
