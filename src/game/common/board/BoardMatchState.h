#pragma once
#include <cstdint>
#include <vector>

#include "game/common/match/Match.h"
#include "game/common/match/MatchFinder.h"
#include "game/common/match/MatchGrid.h"
#include "game/common/match/SwapFinder.h"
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
    // The same answer by cell, for whoever walks the board's pairs: kSwapRight when the swap with
    // the right neighbour is listed, kSwapDown for the one below. Read only with swapSearchValid
    // and while every cell holds the piece of swapSearchCells.
    static constexpr uint8_t kSwapRight = SwapFinder::kRight;
    static constexpr uint8_t kSwapDown = SwapFinder::kDown;
    std::vector<uint8_t> swapSearchPairs;
    size_t swapSearchListed = 0;  // possibleSwaps.size() as the search left it
    // swapSearchPairs when they still answer for `tiles` (the board's cells): the search is valid,
    // every cell holds the piece it held then and the list is as the search left it; else null.
    const uint8_t* CurrentSwapPairs(const std::vector<Tile*>& tiles) const;
    SwapFinder swapFinder;
    std::vector<uint8_t> swapSearchMovable;  // by cell, from swapSearchCells: what the finder may swap
};

}  // namespace Veldane::Game::Common
