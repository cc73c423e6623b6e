#pragma once
// Small readable levels for board tests: one letter per cell, rows separated by " / ".
//   R B G C P Y  plain jewels         ?  a random-level jewel (colour chosen on the board)
//   *            a random jewel       .  an empty cell          #  a hole
//   h v x        blue horizontal line, vertical line, crash     o  colour bomb
//   W K U E      wooden box 1, crystal (on), unbreakable, barrel 1     A  anchor 1
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim/BoardRunner.h"

namespace Veldane::Engine {
class GameObject;
}

namespace BoardFixture {

class LevelText {
public:
    // `rows` like "RRB. / #?GY"; `colors` are the level's available colours.
    explicit LevelText(const std::string& rows, std::vector<std::string> colors = {"Blue", "Green", "Red", "Yellow"});

    nlohmann::json& Cell(int x, int y);  // the cell's record, to add layers or marks
    nlohmann::json& Root() { return doc; }
    void AddGoal(nlohmann::json goal);
    std::string Text() const { return doc.dump(); }
    int width() const { return w; }
    int height() const { return h; }

private:
    nlohmann::json doc;
    int w = 0;
    int h = 0;
};

// A runner whose board is built from `level`; fails the calling test when the level is refused.
std::unique_ptr<Veldane::Game::Common::BoardRunner> Load(const LevelText& level, uint64_t seed = 1,
                                                           int startBooster = -1);

// The names of the active objects directly under `parent`, counted.
std::map<std::string, int> ActiveChildren(const Veldane::Engine::GameObject& parent);

}  // namespace BoardFixture
