#pragma once
#include <cstdint>
#include <vector>

#include "game/common/match/MatchGrid.h"

namespace Veldane::Game::Common {

// Finds every pair of neighbouring cells whose exchange leaves a match (MatchGrid::
// ExchangeMakesMatch), for all pairs of a board at once.
//
// The board is searched after every turn, so the search works on rows of bits, one row mask per
// colour: a piece that moves into a cell matches there when two cells beyond it, or a run across
// it, or a 2x2 block on its far side hold its colour, and each of these is a few shifts and ands
// of the masks of that row and the two rows on either side. Boards too wide for a mask are
// searched pair by pair.
class SwapFinder {
public:
    static constexpr uint8_t kRight = 1;  // the pair with the right neighbour
    static constexpr uint8_t kDown = 2;   // the pair with the cell below

    // `movable`: one byte a cell by cell index, non-zero where the piece may be swapped. Iced
    // cells never are (the player cannot swap them). `pairs` gets one byte a cell: kRight and
    // kDown where that pair of movable cells makes a match.
    void Find(const MatchGrid& grid, const uint8_t* movable, std::vector<uint8_t>& pairs);

private:
    static constexpr int kColorKeys = 9;  // key 0 (nothing can match) and the colour keys 1..8
    static constexpr int kPad = 2;        // empty bits and rows around the board
    void FindByRows(const MatchGrid& grid, const uint8_t* movable, std::vector<uint8_t>& pairs);

    std::vector<uint32_t> rows;  // by colour key, then padded row: bit x + kPad for column x
    std::vector<uint32_t> movableRows, rightPairs, downPairs;
};

}  // namespace Veldane::Game::Common
