#pragma once
#include <vector>

#include "game/common/match/Match.h"
#include "game/common/match/MatchFinder.h"
#include "game/common/match/MatchGrid.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Engine {
class GameObject;
}

namespace Veldane::Game::Common {

class Tile;

// What the board's match detection and swap search keep from one pass to the next; the passes
// themselves are the board's (GameBoardMatching.cpp).
class BoardMatchState {
public:
    // A pair of pieces whose exchange makes a match.
    struct Swap {
        Engine::GameObject* tileA = nullptr;
        Engine::GameObject* tileB = nullptr;
    };

    MatchFinder matchFinder;  // the six detectors and the plus-shape scan
    MatchGrid matchGrid;      // what detection reads; refilled from the cells before each pass
    MatchList matchList;      // the ordered matches of the last pass

    std::vector<Swap> possibleSwaps;
    // What the last search read of each cell: the same cells give the same swaps.
    struct SwapSearchCell {
        const Tile* tile = nullptr;
        TileColor color = TileColor::None;
        TileType type = TileType::Jewel;
        bool iced = false;
        bool unmovable = false;
        bool operator==(const SwapSearchCell&) const = default;
    };
    std::vector<SwapSearchCell> swapSearchCells;
    bool swapSearchValid = false;  // possibleSwaps is the search's answer for swapSearchCells
};

}  // namespace Veldane::Game::Common
