/*
 * Turns a picture of a board, typed as rows of letters, into the JSON text of a level and hands
 * that to a board runner. LevelText parses the rows once in its constructor and keeps the
 * document, which a test may still change through Cell, Root or AddGoal. Load takes the text as it
 * stands at the call, so such edits have to come first. ActiveChildren is independent of this path
 * and tallies scene objects by name.
 */
#include "game/common/BoardFixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/GameObject.h"

namespace BoardFixture {

namespace {
// Letters are case-sensitive, and one not listed below, '.' included, becomes an empty cell, so a
// typing slip gives a gap instead of an error.
nlohmann::json CellFor(char code) {
    auto typed = [](const char* kind, const char* type) {
        return nlohmann::json{{"$type", std::string("Veldane.Game.Common.") + kind}, {"type", type}};
    };
    switch (code) {
        case 'R': return typed("JewelTile", "RedJewel");
        case 'B': return typed("JewelTile", "BlueJewel");
        case 'G': return typed("JewelTile", "GreenJewel");
        case 'C': return typed("JewelTile", "CyanJewel");
        case 'P': return typed("JewelTile", "PurpleJewel");
        case 'Y': return typed("JewelTile", "YellowJewel");
        case '?': return typed("JewelTile", "RandomLevelJewel");
        case '*': {
            nlohmann::json j = typed("JewelTile", "RandomJewel");
            j["jewelColor"] = "Random";
            return j;
        }
        case 'h': return typed("SpecialJewelTile", "BlueHorizontal");
        case 'v': return typed("SpecialJewelTile", "BlueVertical");
        case 'x': return typed("SpecialJewelTile", "BlueCrash");
        case 'o': return typed("SpecialJewelTile", "ColorBomb");
        case 'W': return typed("SpecialBlockTile", "WoodenBox1");
        case 'K': return typed("SpecialBlockTile", "CrystalOn");
        case 'U': return typed("SpecialBlockTile", "Unbreakable");
        case 'E': return typed("SpecialBlockTile", "Barrel1");
        case 'A': return typed("CollectableTile", "Anchor1");
        case '#': return nlohmann::json{{"$type", "Veldane.Game.Common.HoleTile"}};
        default: return nlohmann::json{{"$type", "Veldane.Game.Common.EmptyTile"}};
    }
}
}  // namespace

LevelText::LevelText(const std::string& rows, std::vector<std::string> colors) {
    std::vector<std::string> lines;
    std::stringstream in(rows);
    std::string token;
    // Reading by whitespace means a slash needs spaces around it: "RR/GG" would be one row of five
    // cells, with the slash as an empty one.
    while (in >> token)
        if (token != "/") lines.push_back(token);
    h = static_cast<int>(lines.size());
    // The first row sets the width. Tiles go into one flat list, so a row of another length would
    // shift the cells after it.
    w = h > 0 ? static_cast<int>(lines[0].size()) : 0;
    nlohmann::json tiles = nlohmann::json::array();
    for (const std::string& line : lines)
        for (char code : line) tiles.push_back(CellFor(code));
    doc = {{"id", 99},     {"width", w},          {"height", h},     {"limit", 20},
           {"score1", 100}, {"score2", 200},      {"score3", 300},   {"maxScore", 400},
           {"availableColors", colors}, {"goals", nlohmann::json::array()}, {"tiles", tiles}};
}

// x and y must lie inside the board; with w = 5, Cell(2, 1) is tile 7.
nlohmann::json& LevelText::Cell(int x, int y) { return doc["tiles"][static_cast<size_t>(x + y * w)]; }

void LevelText::AddGoal(nlohmann::json goal) { doc["goals"].push_back(std::move(goal)); }

std::map<std::string, int> ActiveChildren(const Veldane::Engine::GameObject& parent) {
    std::map<std::string, int> out;
    for (const Veldane::Engine::Transform* child : parent.transform().children())
        if (child->gameObject().activeSelf() && !child->gameObject().isDestroyed()) ++out[child->gameObject().name()];
    return out;
}

std::unique_ptr<Veldane::Game::Common::BoardRunner> Load(const LevelText& level, uint64_t seed, int startBooster) {
    Veldane::Game::Common::BoardRunOptions options;
    options.startBooster = startBooster;
    options.levelJson = level.Text();
    options.seed = seed;
    auto runner = std::make_unique<Veldane::Game::Common::BoardRunner>(options);
    std::string error;
    // EXPECT records the failure without stopping the test, so the runner is returned even for a
    // refused level.
    EXPECT_TRUE(runner->Load(error)) << error;
    return runner;
}

}  // namespace BoardFixture
