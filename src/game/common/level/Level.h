#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/common/level/Goal.h"
#include "game/common/level/LevelTile.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Engine {
class JsonReadContext;
}

namespace Veldane::Game::Common {

// One level file ("Levels/" + number). Read once when the game scene starts; the cell records then
// carry the live layer state of the board.
class Level {
public:
    int id = 0;
    std::string memo;  // author's note, never shown
    int width = 0;
    int height = 0;
    // width x height cells, index x + y * width, row 0 at the top.
    std::vector<std::unique_ptr<LevelTile>> tiles;
    LimitType limitType = LimitType::Moves;  // both kinds count moves
    int limit = 0;                           // moves at the start
    std::vector<std::unique_ptr<Goal>> goals;
    std::vector<TileColor> availableColors;
    int score1 = 0;
    int score2 = 0;
    int score3 = 0;
    int maxScore = 0;
    bool awardSpecialCandies = false;
    AwardedSpecialJewelType awardedSpecialCandyType = AwardedSpecialJewelType::Line;
    int collectableChance = 0;  // percent of refill tiles that may be a collectable
    int randomJewelChance = 0;  // percent of refill tiles that are random jewels
    std::map<BoosterType, bool> availableBoosters;

    // Wide, so a hostile width and height can never wrap round to a count that fits the cells.
    long long CellCount() const { return static_cast<long long>(width) * height; }
    const LevelTile* TileAt(int x, int y) const {
        return tiles[static_cast<std::size_t>(x + y * width)].get();
    }
    LevelTile* TileAt(int x, int y) { return tiles[static_cast<std::size_t>(x + y * width)].get(); }

    template <typename V>
    void Fields(V& v) {
        v("id", id);
        v("memo", memo);
        v("width", width);
        v("height", height);
        v("tiles", tiles);
        v("limitType", limitType);
        v("limit", limit);
        v("goals", goals);
        v("availableColors", availableColors);
        v("score1", score1);
        v("score2", score2);
        v("score3", score3);
        v("maxScore", maxScore);
        v("awardSpecialCandies", awardSpecialCandies);
        v("awardedSpecialCandyType", awardedSpecialCandyType);
        v("collectableChance", collectableChance);
        v("randomJewelChance", randomJewelChance);
        v("availableBoosters", availableBoosters);
    }

    // Refuses a level whose readable cells do not number width x height: with an entry left out,
    // every later cell would shift by one index and the board would be built wrong.
    void Validate(Engine::JsonReadContext& context) const;
};

// Resource path of a level: "Levels/" + the number in decimal.
std::string LevelPath(int number);

}  // namespace Veldane::Game::Common
