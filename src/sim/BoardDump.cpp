/*
 * Turns a board into JSON in one pass: the level and play values first, then a goal list through
 * DumpGoal, then the cells, with BarOver finding the gold bar over each. The ordered JSON type
 * keeps keys in the order they are assigned, so moving a line here changes the output bytes.
 */
#include "sim/BoardDump.h"

#include <nlohmann/json.hpp>

#include "game/common/board/GameBoard.h"
#include "game/common/tiles/Collectable.h"
#include "game/common/tiles/LineJewel.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {
using Json = nlohmann::ordered_json;

template <class E>
std::string Name(E value) {
    return Engine::EnumToString(value);
}

// Only the five goal classes tested here get a "type" key; for another kind the key is absent, not
// null.
Json DumpGoal(const Goal& goal, const GameState& state) {
    Json g;
    g["kind"] = std::string(goal.TypeName());
    if (auto* x = dynamic_cast<const CollectCandyGoal*>(&goal)) g["type"] = Name(x->jewelType);
    else if (auto* x = dynamic_cast<const CollectElementGoal*>(&goal)) g["type"] = Name(x->elementType);
    else if (auto* x = dynamic_cast<const CollectForwardElementGoal*>(&goal)) g["type"] = Name(x->fwdElementType);
    else if (auto* x = dynamic_cast<const CollectSpecialBlockGoal*>(&goal)) g["type"] = Name(x->specialBlockType);
    else if (auto* x = dynamic_cast<const CollectCollectableGoal*>(&goal)) g["type"] = Name(x->collectableType);
    g["target"] = goal.Target();
    g["collected"] = goal.Collected(state);
    return g;
}

// The bar still lying over a cell; None once it was freed.
GoldBarType BarOver(const GameBoard& board, int index) {
    // The bars are searched in list order, and the first uncollected one that contains the cell
    // wins.
    for (const GameBoard::GoldBarLevelData& bar : board.goldbarLevelDatas)
        if (!bar.collected && bar.ContainIndex(index)) return bar.goldBarType;
    return GoldBarType::None;
}
}  // namespace

std::string DumpBoardJson(const GameBoard& board, uint64_t seed, const char* state, int stars) {
    const Level& level = board.level;
    Json root;
    root["level"] = level.id;
    root["width"] = level.width;
    root["height"] = level.height;
    root["seed"] = seed;
    root["movesLeft"] = board.currentLimit;
    root["score"] = board.gameState.score;
    root["state"] = state;
    root["stars"] = stars;
    Json goals = Json::array();
    for (const auto& goal : level.goals)
        if (goal) goals.push_back(DumpGoal(*goal, board.gameState));
    root["goals"] = std::move(goals);
    Json cells = Json::array();
    const int n = board.CellCount();
    for (int index = 0; index < n; ++index) {
        const LevelTile* record = level.tiles[static_cast<size_t>(index)].get();
        // newTiles may be shorter than the board, and a cell past its end counts as having no
        // piece. level.tiles has no such check: it must hold an entry, possibly null, for each
        // cell.
        const Tile* tile = index < static_cast<int>(board.newTiles.size()) ? board.newTiles[static_cast<size_t>(index)] : nullptr;
        Json c;
        // Cells run row by row: at width 9, index 21 is x 3, y 2.
        c["x"] = index % level.width;
        c["y"] = index / level.width;
        c["hole"] = board.IsHole(index);
        // A missing piece is written as null rather than left out, so each cell has the same keys.
        c["piece"] = tile ? Json(std::string(tile->ClassName())) : Json(nullptr);
        c["color"] = tile ? Json(Name(tile->color)) : Json(nullptr);
        // dynamic_cast of a null pointer gives null, so an empty cell passes through this and the
        // next two casts without a test of its own.
        const auto* line = dynamic_cast<const LineJewel*>(tile);
        c["direction"] = line ? Json(Name(line->direction)) : Json(nullptr);
        const auto* block = dynamic_cast<const SpecialBlock*>(tile);
        c["block"] = block ? Json(Name(block->type)) : Json(nullptr);
        const auto* collectable = dynamic_cast<const Collectable*>(tile);
        c["collectable"] = collectable ? Json(Name(collectable->type)) : Json(nullptr);
        // Without a level record the element is written as the name of None, not as null, unlike
        // the piece fields above.
        c["element"] = Name(record ? record->elementType : ElementType::None);
        c["forward"] = Name(record ? record->fwdElementType : ForwardElementType::None);
        c["goldBar"] = Name(BarOver(board, index));
        cells.push_back(std::move(c));
    }
    root["cells"] = std::move(cells);
    return root.dump();
}

}  // namespace Veldane::Game::Common
